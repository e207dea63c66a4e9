// Strings as JScript treats them: substr counts a negative start as 0, the
// HTML methods write upper-case tags, fromCharCode keeps 16 bits of each
// code, slice takes null and undefined as the words "null" and "undefined",
// localeCompare orders as a reader would, and the methods' lengths are
// JScript's.

// Strict, so that a method called on null or undefined sees that value
// rather than the global object.
'use strict';

var proto = String.prototype;
var nativeFromCharCode = String.fromCharCode;

function defineStringMethod(name, length, body) {
  layer.defineMethod(proto, name, layer.builtIn(body, name, length));
}

// `this` of a string method as text: null and undefined are their names.
function thisText(value) { return String(value); }

// Written natively: they run often in loops.
layer.defineMethod(proto, 'substr', layer.builtIn(native.stringSubstr, 'substr', 2));
layer.defineMethod(proto, 'slice', layer.builtIn(native.stringSlice, 'slice', 0));

// The HTML methods: [name, tag, attribute or undefined].
[
  ['anchor', 'A', 'NAME'], ['big', 'BIG'], ['blink', 'BLINK'], ['bold', 'B'], ['fixed', 'TT'],
  ['fontcolor', 'FONT', 'COLOR'], ['fontsize', 'FONT', 'SIZE'], ['italics', 'I'], ['link', 'A', 'HREF'],
  ['small', 'SMALL'], ['strike', 'STRIKE'], ['sub', 'SUB'], ['sup', 'SUP']
].forEach(function (entry) {
  var tag = entry[1];
  var attribute = entry[2];
  if (attribute === undefined) {
    defineStringMethod(entry[0], 0, function () { return '<' + tag + '>' + thisText(this) + '</' + tag + '>'; });
  } else {
    defineStringMethod(entry[0], 1, function (value) {
      return '<' + tag + ' ' + attribute + '="' + String(value) + '">' + thisText(this) + '</' + tag + '>';
    });
  }
});

// Each code is taken modulo 65536, as ToUint16 does: never a character
// beyond the 16-bit range.
var fromCharCode = function (code) {
  var codes = [];
  for (var i = 0; i < arguments.length; ++i) codes.push(Number(arguments[i]) & 0xffff);
  return nativeFromCharCode.apply(String, codes);
};
layer.defineMethod(String, 'fromCharCode', layer.builtIn(fromCharCode, 'fromCharCode', 1));

// Letters compare as the same letter first, whatever their case; among
// texts that differ only in case a lower-case letter comes first. The
// result is -1, 0 or 1.
function compareUnits(a, b) {
  for (var i = 0; i < a.length && i < b.length; ++i) {
    var x = a.charCodeAt(i);
    var y = b.charCodeAt(i);
    if (x !== y) return x < y ? -1 : 1;
  }
  return a.length === b.length ? 0 : (a.length < b.length ? -1 : 1);
}
defineStringMethod('localeCompare', 1, function (that) {
  var s = thisText(this);
  var t = String(that);
  var byLetter = compareUnits(s.toLowerCase(), t.toLowerCase());
  if (byLetter !== 0) return byLetter;
  // Same letters: the one with a lower-case letter where they first differ
  // comes first.
  return -compareUnits(s, t);
});

// The lengths JScript gives the methods that Duktape counts otherwise
// (those of the regular expression methods are 40_regexp.js's).
[['indexOf', 2], ['lastIndexOf', 2]].forEach(function (entry) {
  layer.setLength(proto[entry[0]], entry[1]);
});
