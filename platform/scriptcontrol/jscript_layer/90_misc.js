// What the other layer files leave: a layer method written as an
// anonymous function takes the name of its property, so that its text
// (Function.prototype.toString) names it as JScript's built-in does.

var mark = layer.builtInMark;
var global = layer.global;
var holders = [global, Object.prototype, Function.prototype, Array.prototype, String.prototype, Boolean.prototype,
               Number.prototype, Date.prototype, RegExp.prototype, Error.prototype, Math, Object, String, Number, Date];

function nameAnonymousMethods(holder) {
  var keys = Object.getOwnPropertyNames(holder);
  for (var i = 0; i < keys.length; i++) {
    var d = Object.getOwnPropertyDescriptor(holder, keys[i]);
    var fn = d && d.value;
    if (typeof fn !== 'function' || fn[mark] !== true || fn.name) continue;
    var name = Object.getOwnPropertyDescriptor(fn, 'name');
    if (!name || name.configurable) Object.defineProperty(fn, 'name', {value: keys[i], configurable: true});
  }
}

for (var h = 0; h < holders.length; h++) nameAnonymousMethods(holders[h]);
