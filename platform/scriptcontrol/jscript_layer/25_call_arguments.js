// fn.arguments: while fn runs, the arguments object of its innermost
// running call; null when it does not run. Users' code that reads
// ".arguments" has each function body note its call (the pre-pass,
// preprocess.cpp); the note sits under a symbol, out of for-in's sight.

var runningCall = Symbol('runningCall');

// Notes the call; answers what kx$leaveCall needs to put the note back
// (the body may assign to its `arguments`).
layer.defineGlobal('kx$enterCall', function (args) {
  var call = {fn: args.callee, outer: args.callee[runningCall]};
  call.fn[runningCall] = args;
  return call;
});
layer.defineGlobal('kx$leaveCall', function (call) { call.fn[runningCall] = call.outer; });

Object.defineProperty(Function.prototype, 'arguments', {
  get: function () {
    var args = this[runningCall];
    return args === undefined ? null : args;
  },
  configurable: true,
  enumerable: false
});
