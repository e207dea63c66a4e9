// JScript source that Duktape alone would read otherwise or reject, through
// the script control: conditional compilation, trailing commas, "\v",
// decimal numbers with a leading zero, function statements without a
// name; in added code and in eval, with errors on the user's lines.
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"
#include "tests/support/row_names.h"

namespace kx {
namespace {

class JScriptSource : public ::testing::Test {
 protected:
  JScriptSource() { control_.SetLanguage(u"JScript"); }

  // The value of `expression`, computed in a function added after `setup`.
  std::u16string Value(std::u16string_view setup, std::u16string_view expression) {
    if (!setup.empty()) control_.AddCode(setup);
    control_.AddCode(u"function kxValue() { return String(" + std::u16string(expression) + u"); }");
    return control_.Run(u"kxValue", Variant()).ToOleStr();
  }

  ScriptControl control_;
};

struct Golden {
  const char16_t* setup;
  const char16_t* expression;
  const char16_t* expected;
};

class JScriptSourceGolden : public JScriptSource, public ::testing::WithParamInterface<Golden> {};

TEST_P(JScriptSourceGolden, BehavesAsJScript) {
  EXPECT_EQ(Value(GetParam().setup, GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JScriptSourceGolden,
    ::testing::Values(
        Golden{u"", u"[1,2,].length", u"3"}, Golden{u"", u"[,].length + ' ' + [1,,2].length", u"2 3"},
        Golden{u"", u"eval('[1,].length')", u"2"}, Golden{u"", u"\"\\v\" === \"v\"", u"true"},
        Golden{u"", u"080 + 010", u"88"}, Golden{u"", u"1e2147483648", u"Infinity"},
        Golden{u"function () { return 1; }\nvar after = 2;", u"after", u"2"},
        Golden{u"/*@cc_on @*/", u"@_jscript + ' ' + @_jscript_version + ' ' + (@_jscript_build === ScriptEngineBuildVersion())",
               u"true 5.8 true"},
        Golden{u"/*@cc_on @*/", u"isNaN(@_mac) && isNaN(@undefinedName)", u"true"},
        Golden{u"/*@cc_on @set @level = 2 @*/", u"@level * 10", u"20"},
        Golden{u"/*@cc_on @if (@_jscript_version >= 5) var v = 'new'; @else var v = 'old'; @end @*/", u"v", u"new"},
        Golden{u"//@cc_on\nvar w = 0\n@if (@_win64)\nw = 64\n@elif (@_win32)\nw = 32\n@end", u"w",
               sizeof(void*) == 8 ? u"64" : u"32"},
        // The engine's conditional state reaches eval, and eval's directives.
        Golden{u"/*@cc_on @set @fromCode = 7 @*/", u"eval('@fromCode') + eval('@set @e = 1\\n@e')", u"8"},
        Golden{u"var s = /*@cc_on 'on' + @*/ 'off';", u"s", u"onoff"},
        Golden{u"/* just a comment @cc_on */ var plain = 1;", u"plain", u"1"},
        // A directive or variable may follow the comment's '@' at once, as in
        // the usual guard for older engines.
        Golden{u"/*@cc_on @*/\n/*@if (@_jscript_version >= 4)\nvar g = 'new';\n@else @*/\nvar g = 'old';\n/*@end @*/",
               u"g", u"new"},
        Golden{u"/*@cc_on @*/ /*@set @q = 4 @*/", u"/*@q + @*/ 1", u"5"},
        Golden{u"/*@cc_on @*/\n//@if (1)\nvar li = 'line';\n//@end", u"li", u"line"},
        Golden{u"/*@cc_on @*/ /*@*/ var emptyRegion = 1;", u"emptyRegion", u"1"},
        Golden{u"", u"eval('/*@cc_on @if (0) \\'c\\' @else @*/ \\'d\\' /*@end @*/')", u"d"},
        // The Function constructor's texts are source as eval's is.
        Golden{u"", u"new Function('/*@cc_on return @_jscript_version; @*/ return 0;')()", u"5.8"},
        Golden{u"", u"new Function('/*@cc_on a @*/', 'return a + [1,].length')(5)", u"7"},
        // A named function expression declares its name around it too:
        // hoisted, the last of a name wins, a function apart from the
        // expression's value.
        Golden{u"var early = named();\nvar f1 = function named() { return 1; };\nvar f2 = function named() { return 2; };",
               u"early + ' ' + f1() + ' ' + f2() + ' ' + (f1 !== named && f2 !== named)", u"2 1 2 true"},
        Golden{u"function outer() { var r = inner(); var f = function inner() { return 3; }; return r; }",
               u"outer() + ' ' + typeof inner", u"3 undefined"},
        Golden{u"var hits = 0; l: break l; l2: { hits++; break l2; }", u"hits", u"1"},
        // Inside a named function expression its name is the declared
        // function, not the expression's value.
        Golden{u"var fe = function self() { return self === fe; };", u"fe() + ' ' + typeof self", u"false function"},
        // fn.arguments: the running call's arguments, null outside.
        Golden{u"function fa(x) { return fa.arguments[0] + ' ' + (fa.arguments === arguments); }",
               u"fa(7) + ' ' + fa.arguments", u"7 true null"},
        Golden{u"function rec(x) { if (x) { rec(false); return rec.arguments[0]; } }\nrec.arguments = 5;",
               u"rec(true) + ' ' + rec.arguments", u"true null"},
        Golden{u"function over() { arguments = 1; return over.arguments !== null; }", u"over() + ' ' + over.arguments",
               u"true null"},
        // const is a reserved word.
        Golden{u"function tryConst() { try { eval('const c1 = 1;'); return 'none'; } catch (e) { return e.name; } }",
               u"tryConst()", u"SyntaxError"},
        // A comma before the brace of an object literal is a syntax error.
        Golden{u"function tryComma() { try { eval('t = {prop: 1,}'); return 'none'; } catch (e) { return e.number; } }",
               u"tryComma()", u"-2146827260"}),
    kx::test::RowName());

TEST_F(JScriptSource, ACompileErrorAfterASkippedBranchNamesTheUsersLine) {
  try {
    control_.AddCode(u"/*@cc_on @*/\n@if (false)\nthis is ( not code\n@end\nvar x = ;\n");
    FAIL() << "compiled";
  } catch (const EScriptControlError&) {
    EXPECT_EQ(control_.Error().Line(), 5);
    EXPECT_EQ(control_.Error().Text(), u"var x = ;");
  }
}

TEST_F(JScriptSource, AConditionalCompilationErrorIsACompilationError) {
  try {
    control_.AddCode(u"/*@cc_on @*/\nvar a = 1;\n@set a = 2\n");
    FAIL() << "compiled";
  } catch (const EScriptControlError& e) {
    EXPECT_EQ(e.Code(), static_cast<HRESULT>(0x800A0408u));
    EXPECT_EQ(control_.Error().Number(), 1032);
    EXPECT_EQ(control_.Error().Description(), u"Expected '@'");
    EXPECT_EQ(control_.Error().Source(), u"JScript compilation error");
    EXPECT_EQ(control_.Error().Line(), 3);
    EXPECT_EQ(control_.Error().Text(), u"@set a = 2");
  }
}

TEST_F(JScriptSource, EvalRaisesConditionalCompilationErrorsAsSyntaxErrors) {
  EXPECT_EQ(Value(u"function f(src) { try { eval(src); } catch (e) { return e.name + ' ' + e.number; } }",
                  u"f('@cc_on @set x=1') + '; ' + f('@cc_on @if (1)\\n') + '; ' + f('@cc_on @end')"),
            u"SyntaxError -2146827256; SyntaxError -2146827259; SyntaxError -2146827286");
}

TEST_F(JScriptSource, EvalKeepsItsScopeAndItsNonStringArgument) {
  EXPECT_EQ(Value(u"function g() { var local = 5; return eval('local + [1,].length'); }",
                  u"g() + ' ' + eval(42) + ' ' + typeof eval({})"),
            u"7 42 object");
}

}  // namespace
}  // namespace kx
