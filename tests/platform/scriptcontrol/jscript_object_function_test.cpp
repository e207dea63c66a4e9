// Object and Function answer as JScript's: built-ins (and the layer's
// stand-ins for them) print as native code, and Object.prototype.toString
// has no classes for the global object, arguments, null and undefined.
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

struct Row {
  std::u16string_view body;
  std::u16string_view result;
};

void ExpectRows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    std::u16string result;
    try {
      control.AddCode(u"function t() { return String((function () {\n" + std::u16string(row.body) + u"\n})()); }");
      result = control.Run(u"t", Variant()).ToOleStr();
    } catch (const EScriptControlError&) {
      result = u"error " + control.Error().Description();
    }
    EXPECT_EQ(result, row.result) << std::string(row.body.begin(), row.body.end());
  }
}

TEST(JScriptFunction, BuiltInsPrintAsNativeCode) {
  ExpectRows({
      {u"return isNaN.toString();", u"\nfunction isNaN() {\n    [native code]\n}\n"},
      {u"return '' + ''.substr;", u"\nfunction substr() {\n    [native code]\n}\n"},
      {u"return Function.prototype.toString();", u"\nfunction prototype() {\n    [native code]\n}\n"},
      // The layer's own versions of built-ins read as built-ins too.
      {u"return String(RegExp) + ''.replace + /a/.exec;",
       u"\nfunction RegExp() {\n    [native code]\n}\n\nfunction replace() {\n    [native code]\n}\n"
       u"\nfunction exec() {\n    [native code]\n}\n"},
      {u"return Function.prototype.toString.toString();", u"\nfunction toString() {\n    [native code]\n}\n"},
      // Reading a function's text leaves the RegExp statics alone.
      {u"/(q)/.exec('q'); String(isNaN); return RegExp.$1;", u"q"},
  });
}

TEST(JScriptObject, ToStringHasNoClassForGlobalArgumentsNullUndefined) {
  ExpectRows({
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

}  // namespace
}  // namespace kx
