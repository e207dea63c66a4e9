// Functions as JScript shows them: a built-in (or a function of this
// layer standing in for one) reads as
//   "\nfunction name() {\n    [native code]\n}\n"
// which scripts compare against to tell built-ins from their own.

var nativeFunctionToString = Function.prototype.toString;
var nativeEnd = ' [native code] }';  // how Duktape's text of a built-in ends
var builtInMark = typeof Symbol === 'function' ? Symbol('built-in') : '\u0000kxBuiltIn';

// A function of the layer's own files ("NN_name.js"; user code is
// compiled under another name) is a built-in to scripts.
function isLayerFunction(fn) {
  var file = fn.fileName;
  if (typeof file !== 'string' || file.length < 6 || file.slice(-3) !== '.js' || file.charAt(2) !== '_') return false;
  var c0 = file.charCodeAt(0), c1 = file.charCodeAt(1);
  return c0 >= 48 && c0 <= 57 && c1 >= 48 && c1 <= 57;
}

// Marks a function as a built-in for toString (one made outside the
// layer's files, or one a script must not take for its own).
layer.markBuiltIn = function (fn) {
  Object.defineProperty(fn, builtInMark, {value: true});
  return fn;
};

function builtInText(name) {
  return '\nfunction ' + name + '() {\n    [native code]\n}\n';
}

layer.defineMethod(Function.prototype, 'toString', layer.markBuiltIn(function toString() {
  if (this === Function.prototype) return builtInText('prototype');
  var text = nativeFunctionToString.call(this);
  // (No regular expression here: a match would change the RegExp statics.)
  if (this[builtInMark] === true || text.slice(-nativeEnd.length) === nativeEnd || isLayerFunction(this)) {
    var name = String(this.name || '');
    // A built-in the layer made by binding is named after its target.
    return builtInText(name.indexOf('bound ') === 0 ? name.slice(6) : name);
  }
  return text;
}));
