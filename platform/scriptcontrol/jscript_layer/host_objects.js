// Host objects a script reaches by name: GetObject (ActiveXObject is made
// by the control itself, see 00_layer.js).

layer.defineGlobal('GetObject', function GetObject(path, progId) { return native.getObject(path, progId); });

// A host's nil object arrives as null. Object.prototype.valueOf hands such
// a value back as it is, as JScript does for a nil object, instead of
// failing on it; everything else goes to the method as it was.
var objectValueOf = Object.prototype.valueOf;
layer.defineMethod(Object.prototype, 'valueOf', function valueOf() {
  'use strict';
  return this === null ? null : objectValueOf.call(this);
});
