// The URI functions raise JScript's errors: 5024 for text that cannot be
// encoded (a lone surrogate), 5025 for text that is no valid encoding
// ("%", "%aaaa"). Duktape's own error says "invalid input" with no number
// of JScript's.

var NativeURIError = layer.global.URIError;
var CANNOT_ENCODE = -2146823264;  // 5024
var CANNOT_DECODE = -2146823263;  // 5025

function uriFunction(name, nativeFunction, number, text) {
  var wrapper = function (uri) {
    try {
      return nativeFunction(uri);
    } catch (e) {
      if (e instanceof NativeURIError) throw new NativeURIError(number, text);
      throw e;
    }
  };
  layer.defineGlobal(name, layer.builtIn(layer.asBuiltin(wrapper), name, 1));
}

uriFunction('encodeURI', layer.global.encodeURI, CANNOT_ENCODE, 'The URI to be encoded contains an invalid character');
uriFunction('encodeURIComponent', layer.global.encodeURIComponent, CANNOT_ENCODE,
            'The URI to be encoded contains an invalid character');
uriFunction('decodeURI', layer.global.decodeURI, CANNOT_DECODE, 'The URI to be decoded is not a valid encoding');
uriFunction('decodeURIComponent', layer.global.decodeURIComponent, CANNOT_DECODE,
            'The URI to be decoded is not a valid encoding');
