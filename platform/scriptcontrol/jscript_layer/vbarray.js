// VBArray: the script's view of a Variant array that a host object
// returned. The array value itself is opaque: it goes back to a host as
// the same array, and it answers VBArray's methods too (its prototype is
// VBArray.prototype), as JScript lets `host.GetArray().toArray()` work.
// VBArray(value) called as a function gives the value itself; new
// VBArray(value) an object over it. Anything but an array value raises
// 5013 "VBArray expected".

function VBArray(array) {
  if (new.target === undefined) return native.vbArrayValue(array);
  native.vbArrayBind(this, array);
}

var proto = VBArray.prototype;
layer.defineMethod(proto, 'dimensions', function dimensions() { return native.vbArrayDimensions.call(this); });
layer.defineMethod(proto, 'getItem', function getItem(index) { return native.vbArrayGetItem.apply(this, arguments); });
layer.defineMethod(proto, 'lbound', function lbound() { return native.vbArrayLBound.apply(this, arguments); });
layer.defineMethod(proto, 'toArray', function toArray() { return native.vbArrayToArray.call(this); });
layer.defineMethod(proto, 'ubound', function ubound() { return native.vbArrayUBound.apply(this, arguments); });
native.vbArrayPrototype(proto);

layer.defineGlobal('VBArray', VBArray);
