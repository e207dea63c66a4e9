// What the Date, Number, String and Array files share: JScript's errors of
// those built-ins, numbers as their arguments, and the lengths of their
// methods.

// JScript's own errors of the built-ins, by the name a caller sees:
// [error class, number (the HRESULT as a signed 32-bit value), text]. The
// classes are JScript's (20_errors.js), taken before a script can replace
// them.
var global = layer.global;
layer.builtinErrors = {
  argumentNotOptional: [global.TypeError, -2146827839, 'Argument not optional'],
  invalidCallArgument: [global.TypeError, -2146828283, 'Invalid procedure call or argument'],
  numberExpected: [global.TypeError, -2146823287, 'Number expected'],
  dateExpected: [global.TypeError, -2146823282, 'Date object expected'],
  arrayExpected: [global.TypeError, -2146823257, 'Array object expected'],
  objectExpected: [global.TypeError, -2146823281, 'Object expected'],
  functionExpected: [global.TypeError, -2146823286, 'Function expected'],
  jscriptObjectExpected: [global.TypeError, -2146823274, 'JScript object expected'],
  fractionDigitsOutOfRange: [global.RangeError, -2146823262, 'The number of fractional digits is out of range'],
  precisionOutOfRange: [global.RangeError, -2146823261, 'The precision is out of range']
};

// Throws the built-in error named `which` (a key of layer.builtinErrors):
// an instance of its class with JScript's number and description.
layer.raiseBuiltinError = function (which) {
  var entry = layer.builtinErrors[which];
  throw new entry[0](entry[1], entry[2]);
};

// ToInteger: NaN is 0, fractions go towards zero.
layer.toInteger = function (value) {
  var number = Number(value);
  if (number !== number) return 0;
  if (number === 0 || number === Infinity || number === -Infinity) return number;
  return number < 0 ? Math.ceil(number) : Math.floor(number);
};

// Sets the length a script reads from a built-in function.
layer.setLength = function (fn, length) {
  Object.defineProperty(fn, 'length', {value: length, writable: false, configurable: true, enumerable: false});
};

// Makes a layer function read as the built-in `name` of `length`
// parameters: its name, its length, and the built-in mark that function
// texts look for (00_layer.js). The layer's function expressions carry no
// names of their own: a named function expression also declares its name
// in the file, as JScript's do, and would hide the global of that name.
layer.builtIn = function (fn, name, length) {
  if (length !== undefined) layer.setLength(fn, length);
  Object.defineProperty(fn, 'name', {value: name, writable: false, configurable: true, enumerable: false});
  return layer.markBuiltIn(fn);
};

// A global function of the layer as the control sees a built-in: bound,
// so that it is no script procedure a host could run by name.
layer.asBuiltin = function (fn) { return fn.bind(undefined); };
