// Object and Function answer as JScript's: built-ins (and the layer's
// stand-ins for them) print as native code, and Object.prototype.toString
// has no classes for the global object, arguments, null and undefined.
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/jscript_rows.h"

namespace kx {
namespace {

using test_rows::ExpectJScriptRows;

// The native text begins and ends with a line break, so joining two of them leaves an empty line
// in between. The last row sets RegExp.$1 to q and then prints a built-in: if the printing ran a
// regular expression that touched the statics, $1 would no longer be q.
TEST(JScriptFunction, BuiltInsPrintAsNativeCode) {
  ExpectJScriptRows({
      {u"return isNaN.toString();", u"\nfunction isNaN() {\n    [native code]\n}\n"},
      {u"return '' + ''.substr;", u"\nfunction substr() {\n    [native code]\n}\n"},
      {u"return Function.prototype.toString();", u"\nfunction prototype() {\n    [native code]\n}\n"},
      // The layer's own versions of built-ins read as built-ins too.
      {u"return String(RegExp) + ''.replace + /a/.exec;",
       u"\nfunction RegExp() {\n    [native code]\n}\n\nfunction replace() {\n    [native code]\n}\n"
       u"\nfunction exec() {\n    [native code]\n}\n"},
      {u"return Function.prototype.toString.toString();", u"\nfunction toString() {\n    [native code]\n}\n"},
      // A script's own function is no built-in.
      {u"function mine(a) { return a; } return String(mine).indexOf('native code');", u"-1"},
      // Reading a function's text leaves the RegExp statics alone.
      {u"/(q)/.exec('q'); String(isNaN); return RegExp.$1;", u"q"},
  });
}

// Parameters are joined with a comma and a space and are not trimmed, so 'a' and ' b' print with
// two spaces between them. The body gets lines of its own, which leaves an empty line when there
// is none. Function literals must still count as instances of Function and name it as their
// constructor, and a broken body must raise a SyntaxError the script can catch.
TEST(JScriptFunction, ConstructorMadeFunctionsShowTheirText) {
  ExpectJScriptRows({
      {u"return new Function('a', ' b', 'return a + b;').toString();", u"function anonymous(a,  b) {\nreturn a + b;\n}"},
      {u"return String(Function()) + '|' + Function('return 7;')();", u"function anonymous() {\n\n}|7"},
      {u"var f = new Function('x', 'y', 'return x;'); return f.length + ',' + f(4);", u"2,4"},
      {u"return (function () {} instanceof Function) + ',' + ((function () {}).constructor === Function) + ',' +\n"
       u"  Function.length + ',' + (Function.prototype.constructor === Function);",
       u"true,true,1,true"},
      {u"try { new Function('return )'); } catch (e) { return e.name; }", u"SyntaxError"},
  });
}

// The first row covers the values that get plain Object, including a call with no this at all; the
// second checks that other built-ins keep their class names.
TEST(JScriptObject, ToStringHasNoClassForGlobalArgumentsNullUndefined) {
  ExpectJScriptRows({
      {u"var ts = Object.prototype.toString;\n"
       u"return [ts.call(this), (function () { return ts.call(arguments); })(), ts.call(null),\n"
       u"  ts.call(undefined), ts.call()].join();",
       u"[object Object],[object Object],[object Object],[object Object],[object Object]"},
      {u"var ts = Object.prototype.toString;\n"
       u"return [ts.call([]), ts.call(/a/), ts.call(1), ts.call('s'), ts.call(Math), ts.call(new Date(0))].join();",
       u"[object Array],[object RegExp],[object Number],[object String],[object Math],[object Date]"},
      {u"return '' + {} + Object.length;", u"[object Object]0"},
  });
}

// The first row joins text because true.toString() is a string: 'true', then false, then the
// length 0. Other values are not converted to Boolean but throw. The last row reads the error
// number as unsigned: -2146823278 plus 2^32 is 2148144018, so both methods raise the same number.
TEST(JScriptBoolean, MethodsWantABoolean) {
  ExpectJScriptRows({
      {u"return true.toString() + new Boolean(false).valueOf() + Boolean.prototype.valueOf.length;", u"truefalse0"},
      {u"try { Boolean.prototype.valueOf.call(null); } catch (e) { return e.name + ' ' + e.number; }",
       u"TypeError -2146823278"},
      {u"try { Boolean.prototype.toString.call(1); } catch (e) { return e.number >>> 0; }", u"2148144018"},
  });
}

}  // namespace
}  // namespace kx
