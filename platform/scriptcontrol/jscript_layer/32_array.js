// Arrays as JScript treats them: splice without a count removes nothing,
// sort takes null (or any value that is no object) as "no comparison",
// unshift returns nothing, toString and toLocaleString want an array,
// toLocaleString joins the elements' own locale texts with the locale's
// list separator, and the methods refuse host objects.

'use strict';

var proto = Array.prototype;
var nativeSplice = proto.splice;
var nativeSort = proto.sort;
var nativeUnshift = proto.unshift;
var nativeJoin = proto.join;
var isArray = Array.isArray;

function defineArrayMethod(name, length, body) {
  layer.defineMethod(proto, name, layer.builtIn(body, name, length));
}

defineArrayMethod('splice', 2, function (start, deleteCount) {
  if (arguments.length < 2) return nativeSplice.call(this, layer.toInteger(start), 0);
  return nativeSplice.apply(this, arguments);
});

defineArrayMethod('sort', 1, function (compare) {
  if (this === null || this === undefined) layer.raiseBuiltinError('objectExpected');
  if (arguments.length > 1) layer.raiseBuiltinError('functionExpected');
  if (typeof compare === 'function') return nativeSort.call(this, compare);
  if (typeof compare === 'object' && compare !== null) layer.raiseBuiltinError('jscriptObjectExpected');
  return nativeSort.call(this);
});

defineArrayMethod('unshift', 1, function (item) {
  nativeUnshift.apply(this, arguments);
  return undefined;
});

function requireArray(value) {
  if (!isArray(value)) layer.raiseBuiltinError('arrayExpected');
}

defineArrayMethod('toString', 0, function () {
  requireArray(this);
  return nativeJoin.call(this, ',');
});

// The locale's list separator: a semicolon where the decimal separator is
// a comma, a comma elsewhere; a space follows it.
function listSeparator() { return native.numberLocaleText(1.5).charAt(1) === ',' ? '; ' : ', '; }

defineArrayMethod('toLocaleString', 0, function () {
  requireArray(this);
  var texts = [];
  for (var i = 0; i < this.length; ++i) {
    var item = this[i];
    texts.push(item === null || item === undefined ? '' : String(Object(item).toLocaleString()));
  }
  return texts.join(listSeparator());
});

// The methods that JScript refuses to run on a host object.
function refuseHostObject() { layer.raiseBuiltinError('jscriptObjectExpected'); }
['push', 'pop', 'shift', 'unshift', 'slice', 'splice', 'reverse', 'join', 'sort'].forEach(function (name) {
  var method = proto[name];
  layer.defineMethod(proto, name, layer.builtIn(native.guardArrayMethod(method, refuseHostObject), name, method.length));
});
