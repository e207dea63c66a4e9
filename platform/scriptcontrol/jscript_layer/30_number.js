// Numbers as JScript writes and reads them: toFixed, toExponential and
// toPrecision round the shortest digits (number_text.h), toString insists
// on a radix of 2 to 36 when one is given, toLocaleString uses the user's
// locale, the methods raise "Number expected" on anything but a number, and
// parseInt reads a leading 0 as octal.

// Strict, so that a number's methods see it as it is, not boxed.
'use strict';

var proto = Number.prototype;
var nativeToString = proto.toString;
var nativeValueOf = proto.valueOf;
var classOf = Object.prototype.toString;

function thisNumber(value) {
  if (typeof value === 'number') return value;
  if (classOf.call(value) !== '[object Number]') layer.raiseBuiltinError('numberExpected');
  return nativeValueOf.call(value);
}

function defineNumberMethod(name, length, body) {
  layer.defineMethod(proto, name, layer.builtIn(body, name, length));
}

// Digits of 0 to 20 after the point, as JScript allows for toFixed and
// toExponential.
function fractionDigits(value) {
  var digits = value === undefined ? 0 : layer.toInteger(value);
  if (digits < 0 || digits > 20) layer.raiseBuiltinError('fractionDigitsOutOfRange');
  return digits;
}

defineNumberMethod('valueOf', 0, function () { return thisNumber(this); });

defineNumberMethod('toString', 1, function (radix) {
  var x = thisNumber(this);
  if (arguments.length === 0) return nativeToString.call(x);
  var base = layer.toInteger(radix);
  if (radix === undefined || base < 2 || base > 36) layer.raiseBuiltinError('invalidCallArgument');
  return nativeToString.call(x, base);
});

defineNumberMethod('toFixed', 1, function (digits) {
  var x = thisNumber(this);
  var f = fractionDigits(digits);
  if (x !== x || Math.abs(x) >= 1e21) return String(x);
  return native.numberToFixed(x, f);
});

defineNumberMethod('toExponential', 1, function (digits) {
  var x = thisNumber(this);
  if (x !== x || x === Infinity || x === -Infinity) return String(x);
  return native.numberToExponential(x, digits === undefined ? -1 : fractionDigits(digits));
});

// Without an argument the number as ToString writes it; an argument of
// undefined is out of range, as everything outside 1..21 is.
defineNumberMethod('toPrecision', 1, function (precision) {
  var x = thisNumber(this);
  if (arguments.length === 0) return String(x);
  var p = layer.toInteger(precision);
  if (precision === undefined || p < 1 || p > 21) layer.raiseBuiltinError('precisionOutOfRange');
  if (x !== x || x === Infinity || x === -Infinity) return String(x);
  return native.numberToPrecision(x, p);
});

defineNumberMethod('toLocaleString', 0, function () {
  return native.numberLocaleText(thisNumber(this));
});

// parseInt without a radix (or with 0) reads "010" as octal 8, as JScript
// does; "0x" still means hexadecimal.
var nativeParseInt = parseInt;
var jscriptParseInt = function (text, radix) {
  var s = String(text);
  if (radix === undefined || layer.toInteger(radix) === 0) {
    var i = 0;
    while (i < s.length && isParseIntSpace(s.charCodeAt(i))) ++i;
    if (s.charAt(i) === '+' || s.charAt(i) === '-') ++i;
    var next = s.charAt(i + 1);
    if (s.charAt(i) === '0' && next >= '0' && next <= '9') return nativeParseInt(s, 8);
  }
  return nativeParseInt(s, radix);
};

// The white space parseInt skips before the number.
function isParseIntSpace(code) {
  return code === 0x20 || (code >= 0x09 && code <= 0x0d) || code === 0xa0 || code === 0x1680 ||
         (code >= 0x2000 && code <= 0x200a) || code === 0x2028 || code === 0x2029 || code === 0x202f ||
         code === 0x205f || code === 0x3000 || code === 0xfeff;
}
layer.defineGlobal('parseInt', layer.builtIn(layer.asBuiltin(jscriptParseInt), 'parseInt'));
