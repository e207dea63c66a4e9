// Object as JScript has it.

// Object.prototype.toString names the global object, an arguments object,
// null and undefined "[object Object]": JScript has no classes for them.
var nativeObjectToString = Object.prototype.toString;
var global = layer.global;

layer.defineMethod(Object.prototype, 'toString', layer.markBuiltIn(function toString() {
  // Called on null or undefined, a JScript function sees the global object.
  if (this === global || this === null || this === undefined) return '[object Object]';
  var text = nativeObjectToString.call(this);
  return text === '[object Arguments]' ? '[object Object]' : text;
}));

// Object takes its optional value without counting it.
Object.defineProperty(Object, 'length', {value: 0});
