// Functions as JScript shows them: a built-in (or a function of this
// layer standing in for one) reads as
//   "\nfunction name() {\n    [native code]\n}\n"
// which scripts compare against to tell built-ins from their own.

// (Function in this file is the constructor defined at its end.)
var NativeFunction = layer.global.Function;
var functionPrototype = NativeFunction.prototype;
var nativeFunctionToString = functionPrototype.toString;
// How Duktape's text of a built-in and of a bound function (which only
// the layer makes: JScript has no bind) end.
var nativeEnd = ' [native code] }';
var boundEnd = ' [bound code] }';
var builtInMark = layer.builtInMark;  // set by layer.markBuiltIn (00_layer.js)

// A function of the layer's own files ("NN_name.js"; user code is
// compiled under another name) is a built-in to scripts.
function isLayerFunction(fn) {
  var file = fn.fileName;
  if (typeof file !== 'string' || file.length < 6 || file.slice(-3) !== '.js' || file.charAt(2) !== '_') return false;
  var c0 = file.charCodeAt(0), c1 = file.charCodeAt(1);
  return c0 >= 48 && c0 <= 57 && c1 >= 48 && c1 <= 57;
}


function builtInText(name) {
  return '\nfunction ' + name + '() {\n    [native code]\n}\n';
}

// The text JScript gives a function made by the Function constructor.
var madeText = typeof Symbol === 'function' ? Symbol('text') : '\u0000kxText';

layer.defineMethod(functionPrototype, 'toString', layer.markBuiltIn(function toString() {
  if (this === functionPrototype) return builtInText('prototype');
  var made = this[madeText];
  if (typeof made === 'string') return made;
  var text = nativeFunctionToString.call(this);
  // (No regular expression here: a match would change the RegExp statics.)
  if (this[builtInMark] === true || text.slice(-nativeEnd.length) === nativeEnd ||
      text.slice(-boundEnd.length) === boundEnd || isLayerFunction(this)) {
    var name = String(this.name || '');
    // A built-in the layer made by binding is named after its target.
    return builtInText(name.indexOf('bound ') === 0 ? name.slice(6) : name);
  }
  return text;
}));

// Function(p1, ..., body): as Duktape's, and its toString is
//   "function anonymous(p1, p2) {\nbody\n}"
function Function(parameters) {
  var count = arguments.length;
  var texts = new Array(count), compiled = new Array(count);
  for (var i = 0; i < count; i++) {
    texts[i] = String(arguments[i]);
    // The texts are source as eval's is: through the pre-pass.
    compiled[i] = native.preprocessSource(texts[i]);
  }
  var fn = NativeFunction.apply(null, compiled);
  var body = count > 0 ? texts.pop() : '';
  Object.defineProperty(fn, madeText, {value: 'function anonymous(' + texts.join(', ') + ') {\n' + body + '\n}'});
  return fn;
}

Function.prototype = functionPrototype;
var FunctionGlobal = layer.asBuiltin(Function);
Object.defineProperty(FunctionGlobal, 'prototype', {value: functionPrototype, writable: false, enumerable: false, configurable: false});
layer.defineMethod(functionPrototype, 'constructor', FunctionGlobal);
layer.defineGlobal('Function', FunctionGlobal);
