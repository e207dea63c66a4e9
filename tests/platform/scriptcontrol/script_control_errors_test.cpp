// How AddCode and Run report syntax and run-time errors in Error.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

constexpr std::u16string_view kCompile = u"Microsoft JScript compilation error";
constexpr std::u16string_view kRuntime = u"Microsoft JScript runtime error";

struct Expected {
  std::int32_t number;
  std::u16string_view description;
  std::u16string_view text;
  std::int32_t line;
};

// Runs `call`, which must fail, and checks Error and the raised code.
template <class Call>
void ExpectError(ScriptControl& control, Call call, std::u16string_view source, const Expected& e,
                 const std::string& what) {
  try {
    call();
    ADD_FAILURE() << what << ": no failure";
    return;
  } catch (const EScriptControlError& error) {
    EXPECT_EQ(static_cast<std::uint32_t>(error.Code()) & 0xFFFFu, static_cast<std::uint32_t>(e.number)) << what;
  }
  const ScriptError& err = control.Error();
  EXPECT_EQ(err.Number(), e.number) << what;
  EXPECT_EQ(err.Source(), source) << what;
  EXPECT_EQ(err.Description(), e.description) << what;
  EXPECT_EQ(err.Text(), e.text) << what;
  EXPECT_EQ(err.Line(), e.line) << what;
  EXPECT_EQ(err.Column(), 0) << what;  // the engine keeps no columns
}

TEST(ScriptControlErrors, SyntaxErrorsFillNumberTextAndLine) {
  struct Case {
    std::u16string_view code;
    Expected expected;
  };
  const Case cases[] = {
      {u"var a = 1\r\nvar b = 2 3;\r\nvar c;", {1004, u"Expected ';'", u"var b = 2 3;", 2}},
      {u"var a = 1;\nfunction f( {", {1010, u"Expected identifier", u"function f( {", 2}},
      {u"var s = 'abc\n;", {1015, u"Unterminated string constant", u"var s = 'abc", 1}},
      {u"\r\r/* open", {1016, u"Unterminated comment", u"/* open", 3}},
      {u"\n\nreturn 5;", {1018, u"'return' statement outside of function", u"return 5;", 3}},
      {u"var q = @;", {1014, u"Invalid character", u"var q = @;", 1}},
      {u"if (a {}", {1002, u"Syntax error", u"if (a {}", 1}},
      // No JScript equivalent: Duktape's own words, still a syntax error.
      {u"x = (1 + ;", {1002, u"empty expression not allowed", u"x = (1 + ;", 1}},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    ExpectError(control, [&] { control.AddCode(c.code); }, kCompile, c.expected,
                std::string(c.code.begin(), c.code.end()));
  }
}

TEST(ScriptControlErrors, CodeWithASyntaxErrorRunsNothing) {
  ScriptControl control;
  auto object = test::RecordingObject::Create();
  control.SetLanguage(u"JScript");
  control.AddObject(u"KX", object.Get(), false);
  EXPECT_THROW(control.AddCode(u"KX.DoAction('first', '');\nvar b = 2 3;"), EScriptControlError);
  EXPECT_TRUE(object->calls.empty());
  EXPECT_EQ(control.Procedures().Count(), 0);
}

TEST(ScriptControlErrors, RuntimeErrorsInTopLevelCodeFillNumberAndLine) {
  struct Case {
    std::u16string_view code;
    Expected expected;
  };
  const Case cases[] = {
      {u"\n\nfoo();", {5009, u"'foo' is undefined", u"", 3}},
      {u"var o;\no.x;", {5007, u"Object expected", u"", 2}},
      {u"var o = 5;\n o();", {5002, u"Function expected", u"", 2}},
      {u"1 = 2;", {5008, u"Illegal assignment", u"", 1}},
      {u"function r() { r(); }\nr();", {28, u"Out of stack space", u"", 1}},
      {u"\n\n throw new Error('boom');", {5022, u"boom", u"", 3}},
      {u"var e = new Error('mine');\ne.number = 0x800A0005;\nthrow e;", {5, u"mine", u"", 1}},
      // A thrown value that is no Error still gets the line of its throw.
      {u"var x = 1;\n throw 'plain text';", {5022, u"plain text", u"", 2}},
      {u"\n\n\nthrow 42;", {5022, u"42", u"", 4}},
      {u"function f() {\n  throw { toString: function () { return 'object'; } };\n}\nf();", {5022, u"object", u"", 2}},
      {u"try { foo(); } catch (e) {\n  throw e;\n}", {5009, u"'foo' is undefined", u"", 1}},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    ExpectError(control, [&] { control.AddCode(c.code); }, kRuntime, c.expected,
                std::string(c.code.begin(), c.code.end()));
  }
}

TEST(ScriptControlErrors, StatementsBeforeARuntimeErrorHaveRunAndStay) {
  ScriptControl control;
  auto object = test::RecordingObject::Create();
  control.SetLanguage(u"JScript");
  control.AddObject(u"KX", object.Get(), false);
  EXPECT_THROW(control.AddCode(u"var before = 7;\nfunction get() { return before; }\n"
                               u"KX.DoAction('x', 'y');\nmissing();"),
               EScriptControlError);
  EXPECT_EQ(object->calls.size(), 1u);
  EXPECT_EQ(control.Run(u"get", Variant()).ToInteger(), 7);
}

TEST(ScriptControlErrors, RunReportsTheErrorOfTheProcedure) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(u"function EventRaised(type, data) {\n"
                  u"  if (type == 'bad')\n"
                  u"    return undefinedThing + 1;\n"
                  u"  return 'fine';\n"
                  u"}");
  ExpectError(control, [&] { control.Run(u"EventRaised", Variant::ArrayOf({Variant(u"bad"), Variant(u"")})); },
              kRuntime, {5009, u"'undefinedThing' is undefined", u"", 3}, "Run");
  control.Error().Clear();
  EXPECT_EQ(control.Run(u"EventRaised", Variant::ArrayOf({Variant(u"good"), Variant(u"")})).ToOleStr(), u"fine");
}

}  // namespace
}  // namespace kx
