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

// Boolean's methods on anything but a boolean: JScript's error 5010.
layer.builtinErrors.booleanExpected = [TypeError, -2146823278, 'Boolean expected'];
var booleanPrototype = Boolean.prototype;

function booleanMethod(name) {
  var nativeMethod = booleanPrototype[name];
  var method = layer.markBuiltIn(function () {
    'use strict';  // so that null and undefined stay what they are
    if (typeof this !== 'boolean' && nativeObjectToString.call(this) !== '[object Boolean]') {
      layer.raiseBuiltinError('booleanExpected');
    }
    return nativeMethod.call(this);
  });
  Object.defineProperty(method, 'name', {value: name});
  layer.setLength(method, 0);
  layer.defineMethod(booleanPrototype, name, method);
}
booleanMethod('valueOf');
booleanMethod('toString');
