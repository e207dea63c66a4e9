// Functions as JScript shows them: a built-in (or a function of this
// layer standing in for one) reads as
//   "\nfunction name() {\n    [native code]\n}\n"
// which scripts compare against to tell built-ins from their own.

var nativeFunctionToString = Function.prototype.toString;
var nativeEnd = ' [native code] }';  // how Duktape's text of a built-in ends
var builtInMark = layer.builtInMark;

// A bound stand-in (layer.asBuiltin) is named "bound substr".
function builtInName(fn) {
  var name = String(fn.name || '');
  return name.slice(0, 6) === 'bound ' ? name.slice(6) : name;
}

function builtInText(name) {
  return '\nfunction ' + name + '() {\n    [native code]\n}\n';
}

layer.defineMethod(Function.prototype, 'toString', layer.markBuiltIn(function toString() {
  if (this === Function.prototype) return builtInText('prototype');
  var text = nativeFunctionToString.call(this);
  // (No regular expression here: a match would change the RegExp statics.)
  if (this[builtInMark] === true || text.slice(-nativeEnd.length) === nativeEnd) return builtInText(builtInName(this));
  return text;
}));
