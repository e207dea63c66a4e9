// Regular expressions as JScript runs them. Users' scripts read the
// RegExp "statics" (RegExp.$1, lastMatch, leftContext, ...) after a match,
// rely on lastIndex being set by every match, on "" for groups that took no
// part, and on split and replace working as JScript's do. Duktape's own
// matcher does the matching; this file decides where a match starts, what
// it leaves behind, and what the String methods make of it.

var NativeRegExp = layer.global.RegExp;  // (RegExp in this file is the wrapper below)
var proto = NativeRegExp.prototype;
var nativeExec = proto.exec;
var nativeSplit = String.prototype.split;
var classOf = Object.prototype.toString;
var sourceGetter = Object.getOwnPropertyDescriptor(proto, 'source').get;

// JScript's error numbers for regular expressions (HRESULTs as signed
// 32-bit values) and their texts.
var REGEXP_SYNTAX = -2146823271;   // 5017
var REGEXP_EXPECTED = -2146823272; // 5016

// RegExpError is JScript's class of regexp syntax errors (20_errors.js).
var RegExpError = layer.global.RegExpError;

// The global names of the layer's constructors are bound copies (no
// script procedure a host could run by name) that share the prototype.
function builtInConstructor(name, fn) {
  var global = layer.asBuiltin(fn);
  Object.defineProperty(global, 'prototype', {value: fn.prototype, writable: false, enumerable: false, configurable: false});
  layer.defineMethod(fn.prototype, 'constructor', global);
  layer.defineGlobal(name, global);
  return global;
}


function jscriptError(error, number, text) {
  Object.defineProperty(error, 'number', {value: number, writable: true, configurable: true});
  Object.defineProperty(error, 'description', {value: text, writable: true, configurable: true});
  return error;
}

function syntaxError() {
  return jscriptError(new RegExpError('Syntax error in regular expression'), REGEXP_SYNTAX,
                      'Syntax error in regular expression');
}

function regExpExpected() {
  return jscriptError(new TypeError('Regular Expression object expected'), REGEXP_EXPECTED,
                      'Regular Expression object expected');
}

function isRegExp(value) {
  return value instanceof NativeRegExp && classOf.call(value) === '[object RegExp]';
}

// ---------------------------------------------------------------------------
// The last successful match, as the RegExp statics report it: the
// matcher's array ([whole, group 1, ...] with index and input). Only a
// successful match replaces it, and a match costs this one store; the
// statics are worked out when a script reads one.

var lastMatchArray = null;

function group(n) {
  var m = lastMatchArray;
  if (m === null || n >= m.length) return '';
  var g = m[n];
  return g === undefined ? '' : g;
}

function lastEnd() {
  return lastMatchArray === null ? -1 : lastMatchArray.index + lastMatchArray[0].length;
}

// ---------------------------------------------------------------------------
// Where a global expression starts: JScript takes a number (or a string's
// number) from lastIndex as it is, starts an object (whatever its valueOf
// says) at 0, and fails the match for NaN.

function startOf(value) {
  if (typeof value === 'object' || typeof value === 'function') return 0;
  var n = Number(value);
  return n !== n ? -1 : n;
}

// Sets re.lastIndex to where JScript starts the search when a script put
// something other than a number there.
function fixStart(re, value) {
  if (!isRegExp(re)) throw regExpExpected();
  re.lastIndex = startOf(value);
}

// exec and test: one match from where JScript starts it. lastIndex ends
// at the end of the match (one further after an empty match of a global
// expression) or at 0 when nothing matched. This is the hot path of
// scripts that loop over matches: it is kept lean, and each of the two
// does its own work rather than call a shared helper.
function exec(string) {
  var input = typeof string === 'string' ? string : String(string);
  var from = this.lastIndex;
  if (typeof from !== 'number') fixStart(this, from);
  var m = nativeExec.call(this, input);
  if (m === null) {
    this.lastIndex = 0;
    return null;
  }
  var end = m.index + m[0].length;
  this.lastIndex = end === m.index && this.global ? end + 1 : end;
  lastMatchArray = m;
  return scriptMatch(m);
}
layer.defineMethod(proto, 'exec', layer.markBuiltIn(exec));

layer.defineMethod(proto, 'test', layer.markBuiltIn(function test(string) {
  var input = typeof string === 'string' ? string : String(string);
  var from = this.lastIndex;
  if (typeof from !== 'number') fixStart(this, from);
  var m = nativeExec.call(this, input);
  if (m === null) {
    this.lastIndex = 0;
    return false;
  }
  var end = m.index + m[0].length;
  this.lastIndex = end === m.index && this.global ? end + 1 : end;
  lastMatchArray = m;
  return true;
}));

// Makes the matcher's array the one a script sees: groups that took no
// part are "", and it carries the end of the match as lastIndex. The
// statics read the same array, which agrees with it.
function scriptMatch(m) {
  for (var i = m.length - 1; i > 0; i--) {
    if (m[i] === undefined) m[i] = '';
  }
  m.lastIndex = m.index + m[0].length;
  return m;
}

// Where a search over the whole text goes on after m: an empty match
// moves one further.
function nextStart(m) {
  var end = m.index + m[0].length;
  return end === m.index ? end + 1 : end;
}

// A global expression with the pattern and flags of re, for the String
// methods that search the whole text whatever re's own flag says. A
// literal in a loop is a new object each time, so the twins are kept by
// pattern and flags (a few dozen at most).
var globalTwins = {};
var globalTwinCount = 0;

function globalTwin(re) {
  if (re.global) return re;
  var flags = 'g' + (re.ignoreCase ? 'i' : '') + (re.multiline ? 'm' : '');
  var source = sourceGetter.call(re);
  var key = flags + '/' + source;
  var twin = globalTwins[key];
  if (twin === undefined) {
    if (globalTwinCount >= 64) {
      globalTwins = {};
      globalTwinCount = 0;
    }
    twin = new NativeRegExp(source, flags);
    globalTwins[key] = twin;
    globalTwinCount++;
  }
  return twin;
}

// ---------------------------------------------------------------------------
// The constructor: JScript's source is the pattern as given (Duktape
// escapes a "/" in it and writes an empty one as "(?:)"), a regexp with
// flags is a syntax error, and bad patterns raise RegExpError.

function compilePattern(pattern, flags) {
  var text = pattern === undefined ? '' : String(pattern);
  var re;
  try {
    re = new NativeRegExp(text, flags === undefined ? '' : String(flags));
  } catch (e) {
    if (e instanceof SyntaxError) throw syntaxError();
    throw e;
  }
  if (sourceGetter.call(re) !== text) native.setRegExpSource(re, text);
  return re;
}

function RegExp(pattern, flags) {
  if (isRegExp(pattern)) {
    if (flags !== undefined) throw syntaxError();
    if (!(this instanceof RegExp)) return pattern;
    return compilePattern(sourceGetter.call(pattern),
                          (pattern.global ? 'g' : '') + (pattern.ignoreCase ? 'i' : '') + (pattern.multiline ? 'm' : ''));
  }
  return compilePattern(pattern, flags);
}
RegExp.prototype = proto;
var RegExpGlobal = builtInConstructor('RegExp', RegExp);

// compile(pattern, flags) gives an existing expression a new pattern.
layer.defineMethod(proto, 'compile', layer.markBuiltIn(function compile(pattern, flags) {
  if (!isRegExp(this)) throw regExpExpected();
  var fresh = isRegExp(pattern) ? RegExp.call(null, pattern, flags) : compilePattern(pattern, flags);
  native.adoptRegExp(this, fresh);
  this.lastIndex = 0;
  return this;
}));

// The prototype's source is "", as JScript's is (its lastIndex is 0
// already).
Object.defineProperty(proto, 'source', {
  get: function () { return this === proto ? '' : sourceGetter.call(this); },
  enumerable: false, configurable: true
});

layer.defineMethod(proto, 'toString', layer.markBuiltIn(function toString() {
  if (!isRegExp(this)) throw regExpExpected();
  return '/' + sourceGetter.call(this) + '/' + (this.ignoreCase ? 'i' : '') + (this.global ? 'g' : '') +
         (this.multiline ? 'm' : '');
}));

// ---------------------------------------------------------------------------
// The statics: read-only (a script's assignment is ignored), not
// enumerable, and "" (index and lastIndex -1) until the first match.

function defineStatic(name, get) {
  Object.defineProperty(RegExpGlobal, name, {get: get, set: function () {}, enumerable: false, configurable: false});
}

function defineGroupStatic(n) {
  defineStatic('$' + n, function () { return group(n); });
}
for (var n = 1; n <= 9; n++) defineGroupStatic(n);

function lastMatch() { return group(0); }
function lastParen() { return lastMatchArray === null ? '' : group(lastMatchArray.length - 1); }
function leftContext() {
  var m = lastMatchArray;
  return m === null ? '' : m.input.substring(0, m.index);
}
function rightContext() {
  var m = lastMatchArray;
  return m === null ? '' : m.input.substring(m.index + m[0].length);
}
function input() { return lastMatchArray === null ? '' : lastMatchArray.input; }

defineStatic('input', input);
defineStatic('$_', input);
defineStatic('lastMatch', lastMatch);
defineStatic('$&', lastMatch);
defineStatic('lastParen', lastParen);
defineStatic('$+', lastParen);
defineStatic('leftContext', leftContext);
defineStatic('$`', leftContext);
defineStatic('rightContext', rightContext);
defineStatic("$'", rightContext);
defineStatic('index', function () { return lastMatchArray === null ? -1 : lastMatchArray.index; });
defineStatic('lastIndex', lastEnd);

// ---------------------------------------------------------------------------
// The String methods that take a regular expression.

function toRegExp(pattern) {
  return isRegExp(pattern) ? pattern : compilePattern(pattern);
}

// match: a non-global expression answers as exec from the start; a global
// one lists every match, and the list carries index, input and lastIndex
// of the last. No argument matches nothing.
layer.defineMethod(String.prototype, 'match', layer.markBuiltIn(function match(pattern) {
  if (arguments.length === 0) return null;
  var text = String(this);
  var re = toRegExp(pattern);
  if (!re.global) {
    re.lastIndex = 0;
    return exec.call(re, text);
  }
  var list = [];
  var last = null;
  var m;
  re.lastIndex = 0;
  while ((m = nativeExec.call(re, text)) !== null) {
    list.push(m[0]);
    last = m;
    re.lastIndex = nextStart(m);
  }
  if (last === null) {
    re.lastIndex = 0;
    return null;
  }
  lastMatchArray = last;
  re.lastIndex = list.lastIndex = lastEnd();
  list.index = last.index;
  list.input = text;
  return list;
}));

// search: from the start whatever lastIndex says; lastIndex ends at the
// end of the match. No argument answers null.
layer.defineMethod(String.prototype, 'search', layer.markBuiltIn(function search(pattern) {
  if (arguments.length === 0) return null;
  var text = String(this);
  var re = toRegExp(pattern);
  re.lastIndex = 0;
  var m = nativeExec.call(re, text);
  if (m === null) {
    re.lastIndex = 0;
    return -1;
  }
  lastMatchArray = m;
  re.lastIndex = lastEnd();
  return m.index;
}));

// The replacement text for one match: $$, $&, $`, $', $n and $nn (a
// two-digit number only when there are that many groups).
function expand(template, m, text) {
  if (template.indexOf('$') < 0) return template;
  var groups = m.length - 1;
  var out = '';
  var i = 0;
  var n = template.length;
  while (i < n) {
    var c = template.charAt(i);
    if (c !== '$' || i + 1 >= n) {
      out += c;
      i++;
      continue;
    }
    var next = template.charAt(i + 1);
    if (next === '$') {
      out += '$';
      i += 2;
    } else if (next === '&') {
      out += m[0];
      i += 2;
    } else if (next === '`') {
      out += text.substring(0, m.index);
      i += 2;
    } else if (next === "'") {
      out += text.substring(m.index + m[0].length);
      i += 2;
    } else if (next >= '0' && next <= '9') {
      var one = next.charCodeAt(0) - 48;
      var after = template.charAt(i + 2);
      var two = after >= '0' && after <= '9' ? one * 10 + after.charCodeAt(0) - 48 : -1;
      if (two >= 1 && two <= groups) {
        out += m[two] === undefined ? '' : m[two];
        i += 3;
      } else if (one >= 1 && one <= groups) {
        out += m[one] === undefined ? '' : m[one];
        i += 2;
      } else {
        out += '$';
        i++;
      }
    } else {
      out += '$';
      i++;
    }
  }
  return out;
}

function callReplacer(fn, m, text) {
  var args = new Array(m.length + 2);
  for (var i = 0; i < m.length; i++) args[i] = m[i] === undefined ? '' : m[i];
  args[m.length] = m.index;
  args[m.length + 1] = text;
  return String(fn.apply(undefined, args));
}

// replace: a text pattern is found once and its replacement used as it is
// (no $ patterns); an expression replaces its first or (global) every
// match. The statics change once, after the last replacement.
layer.defineMethod(String.prototype, 'replace', layer.markBuiltIn(function replace(pattern, replacement) {
  var text = typeof this === 'string' ? this : String(this);
  var byFunction = typeof replacement === 'function';
  if (!(pattern instanceof NativeRegExp)) {
    var what = String(pattern);
    var at = text.indexOf(what);
    if (at < 0) return text;
    var by = byFunction ? String(replacement(what, at, text)) : String(replacement);
    return text.substring(0, at) + by + text.substring(at + what.length);
  }
  var template = byFunction ? null : String(replacement);
  var plain = !byFunction && template.indexOf('$') < 0;
  var global = pattern.global;
  var pieces = [];
  var from = 0;
  var last = null;
  var m;
  pattern.lastIndex = 0;
  while ((m = nativeExec.call(pattern, text)) !== null) {
    pieces.push(text.substring(from, m.index),
                plain ? template : byFunction ? callReplacer(replacement, m, text) : expand(template, m, text));
    from = m.index + m[0].length;
    last = m;
    if (!global) break;
    pattern.lastIndex = nextStart(m);
  }
  if (last === null) {
    pattern.lastIndex = 0;
    return text;
  }
  lastMatchArray = last;
  pattern.lastIndex = lastEnd();
  pieces.push(text.substring(from));
  return pieces.join('');
}));

// split on an expression: every match separates (global flag or not), the
// groups are not inserted, and empty pieces are left out. A text separator
// splits as before.
layer.defineMethod(String.prototype, 'split', layer.markBuiltIn(function split(separator, limit) {
  // An explicit undefined separates at the text "undefined"; none at all
  // gives the whole text.
  if (!(separator instanceof NativeRegExp)) {
    if (separator === undefined && arguments.length > 0) return nativeSplit.call(this, 'undefined', limit);
    return nativeSplit.apply(this, arguments);
  }
  var text = typeof this === 'string' ? this : String(this);
  var max = limit === undefined ? 4294967295 : limit >>> 0;
  var pieces = [];
  if (max === 0) return pieces;
  var twin = globalTwin(separator);
  var from = 0;
  var separating = null;
  var m;
  twin.lastIndex = 0;
  while ((m = nativeExec.call(twin, text)) !== null) {
    var end = m.index + m[0].length;
    // An empty match at a piece's start or at the end separates nothing.
    if (m.index < text.length && end !== from) {
      if (m.index > from) pieces.push(text.substring(from, m.index));
      from = end;
      separating = m;
      if (pieces.length >= max) break;
    }
    twin.lastIndex = end === m.index ? end + 1 : end;
  }
  if (pieces.length < max && from < text.length) pieces.push(text.substring(from));
  if (separating === null) {
    separator.lastIndex = 0;
    // An empty text is one empty piece unless the separator matches it.
    if (text === '' && max > 0 && nativeExec.call(twin, text) === null) pieces.push('');
    return pieces;
  }
  lastMatchArray = separating;
  separator.lastIndex = lastEnd();
  return pieces;
}));

// JScript counts replace and search without their optional arguments.
layer.setLength(String.prototype.replace, 1);
layer.setLength(String.prototype.search, 0);
