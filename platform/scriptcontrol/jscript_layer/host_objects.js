// Host objects a script reaches by name: GetObject (ActiveXObject is made
// by the control itself, see 00_layer.js).

layer.defineGlobal('GetObject', function GetObject(path, progId) { return native.getObject(path, progId); });
