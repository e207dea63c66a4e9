// What every later layer file uses.

var global = (function () { return this; })();

// What the layer defines stands in for a built-in, and reads as one
// (Function.prototype.toString, 30_function.js): every function that
// defineGlobal or defineMethod installs carries this mark.
var builtInMark = typeof Symbol === 'function' ? Symbol('built-in') : '\u0000kxBuiltIn';
layer.builtInMark = builtInMark;
// A native helper installed as a built-in takes the name it is installed
// under (its text and `name` show it).
function nameBuiltIn(fn, name) {
  if (typeof fn === 'function' && fn.name === '' && !Object.prototype.hasOwnProperty.call(fn, 'name')) {
    Object.defineProperty(fn, 'name', {value: name, writable: false, configurable: true, enumerable: false});
  }
}

layer.markBuiltIn = function (fn) {
  if (typeof fn === 'function' && !Object.prototype.hasOwnProperty.call(fn, builtInMark)) {
    Object.defineProperty(fn, builtInMark, {value: true});
  }
  return fn;
};

// Adds a global as JScript's own built-ins are: writable, deletable, and
// not enumerable, so it is neither listed as a script procedure nor seen
// by for-in over the global object.
layer.defineGlobal = function (name, value) {
  nameBuiltIn(value, name);
  layer.markBuiltIn(value);
  Object.defineProperty(global, name, {value: value, writable: true, configurable: true, enumerable: false});
};

// Adds a method to a built-in prototype, not enumerable as the built-in
// methods are.
layer.defineMethod = function (target, name, fn) {
  nameBuiltIn(fn, name);
  layer.markBuiltIn(fn);
  Object.defineProperty(target, name, {value: fn, writable: true, configurable: true, enumerable: false});
};

layer.global = global;

// Duktape's own additions that JScript has not; a script's global of the
// same name must not meet them.
delete global.performance;
// Host-made globals (ActiveXObject) are built-ins to a script as well.
if (Object.prototype.hasOwnProperty.call(global, 'ActiveXObject')) layer.defineGlobal('ActiveXObject', global.ActiveXObject);
