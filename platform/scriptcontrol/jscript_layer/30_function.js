// Functions as JScript shows them: a built-in (or a function of this
// layer standing in for one) reads as
//   "\nfunction name() {\n    [native code]\n}\n"
// which scripts compare against to tell built-ins from their own.

var nativeFunctionToString = Function.prototype.toString;
var nativeEnd = ' [native code] }';  // how Duktape's text of a built-in ends
var builtInMark = typeof Symbol === 'function' ? Symbol('built-in') : '\u0000kxBuiltIn';

// Marks a layer function as a built-in for toString.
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
  if (this[builtInMark] === true || text.slice(-nativeEnd.length) === nativeEnd) return builtInText(this.name || '');
  return text;
}));
