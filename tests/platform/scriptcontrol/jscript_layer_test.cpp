// The JScript layer a new engine runs before user code: its globals answer
// as JScript's, and stay out of the script's own procedures and for-in.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

// Wraps a script body in a function, runs it in a new engine and hands back what it returns, so
// the tests can judge the layer from inside JScript. The wrapper named t is what makes a return
// statement legal in a body, and Run then calls it by name. The control lives for one call, so a
// body that overwrites globals can't disturb the next test. A test that must look at the control
// itself builds its own in the same order: language, code, then run.
Variant RunJScript(std::u16string_view body) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(u"function t() {\n" + std::u16string(body) + u"\n}");
  return control.Run(u"t", Variant());
}

TEST(JScriptLayer, EngineGlobalsNameTheEngine) {
  EXPECT_EQ(RunJScript(u"CollectGarbage();\n"
                       u"return ScriptEngine() + ' ' + ScriptEngineMajorVersion() + '.' +\n"
                       u"  ScriptEngineMinorVersion() + '.' + ScriptEngineBuildVersion();")
                .ToOleStr(),
            u"JScript 5.8.16384");
}

TEST(JScriptLayer, LayerGlobalsAreNeitherProceduresNorEnumerated) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(u"function Mine(a) {}\n"
                  u"function names() { var s = ''; for (var k in this) s += k + ';'; return s; }");
  ASSERT_EQ(control.Procedures().Count(), 2);
  EXPECT_EQ(control.Procedures().Item(1).Name(), u"Mine");
  // The for-in walks the global object, so a layer global left enumerable would add its name to
  // this string.
  EXPECT_EQ(control.Run(u"names", Variant()).ToOleStr(), u"Mine;names;");
}

TEST(JScriptLayer, ItsMethodsOutliveGlobalsTheScriptReassigns) {
  // The built-in names are nulled before any method is called, so a method that looked up String
  // or Math at call time would throw here. 'abcd'.substr(-1, 2) gives ab because a negative start
  // counts as 0, not as an offset from the end.
  EXPECT_EQ(RunJScript(u"String = null; Math = null; Number = null; Object = null; Array = null;\n"
                       u"return ['aXb'.replace(/X/, 'y'), (1.5).toFixed(1), (123.456).toPrecision(4),\n"
                       u"  'a1b2'.match(/\\d/g).length, 'a-b'.split(/-/).length, 'abcd'.substr(-1, 2),\n"
                       u"  isNaN(Date.parse('Jan 1 2000'))].join(' ');")
                .ToOleStr(),
            u"ayb 1.5 123.5 2 2 ab false");
}

TEST(JScriptLayer, ScriptsMayReplaceALayerGlobal) {
  // The assignment has no var, so it replaces the global, and the call after it must find the
  // replacement.
  EXPECT_EQ(RunJScript(u"ScriptEngine = function () { return 'mine'; }; return ScriptEngine();").ToOleStr(), u"mine");
}

}  // namespace
}  // namespace kx
