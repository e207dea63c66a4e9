// How AddCode and Run report syntax and run-time errors in Error.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

// Feeds broken scripts to a ScriptControl and compares what it throws with what it records. A
// failing AddCode or Run raises EScriptControlError, and the details stay behind in the control's
// Error, where ExpectError reads them after catching the exception. Source tells the two kinds
// apart: compilation errors also quote the source line in Text, while run-time errors leave Text
// empty. The other tests look at what a failure does to the engine: a syntax error stops the whole
// text from running, whereas a run-time error keeps what ran before it.
constexpr std::u16string_view kCompile = u"JScript compilation error";
constexpr std::u16string_view kRuntime = u"JScript runtime error";

// One row's expected Error, in the order the tables' braces fill it. The number is the low word
// only, so a code of 0x800A03EC is listed as 1004. The views point at string literals and so
// outlive the rows.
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
    // ADD_FAILURE does not leave the function, so the return is needed: without a throw, Error
    // holds nothing from this call and the checks below would only add noise.
    call();
    ADD_FAILURE() << what << ": no failure";
    return;
  } catch (const EScriptControlError& error) {
    // Only the low 16 bits are compared, because the tables hold no facility bits. Both sides are
    // made unsigned since a failing HRESULT is negative.
    EXPECT_EQ(static_cast<std::uint32_t>(error.Code()) & 0xFFFFu, static_cast<std::uint32_t>(e.number)) << what;
  }
  // Read after the handler has finished, so the record has to survive the exception that announced
  // it.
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
      // One row per number that Duktape's messages let us tell apart.
      {u"var x = (1 + 2;", {1006, u"Expected ')'", u"var x = (1 + 2;", 1}},
      {u"if (a {}", {1006, u"Expected ')'", u"if (a {}", 1}},
      {u"f(1, 2", {1006, u"Expected ')'", u"f(1, 2", 1}},
      {u"if a) {}", {1005, u"Expected '('", u"if a) {}", 1}},
      {u"var a = [1, 2;", {1007, u"Expected ']'", u"var a = [1, 2;", 1}},
      {u"x = a[1;", {1007, u"Expected ']'", u"x = a[1;", 1}},
      {u"function f() {\n  if (1) { return 1; }\n", {1009, u"Expected '}'", u"", 3}},
      {u"try x = 1;", {1008, u"Expected '{'", u"try x = 1;", 1}},
      {u"var c = 1 ? 2 3;", {1003, u"Expected ':'", u"var c = 1 ? 2 3;", 1}},
      {u"for (var i = 0; i < 3 i++) {}", {1004, u"Expected ';'", u"for (var i = 0; i < 3 i++) {}", 1}},
      {u"do { } until (x);", {1024, u"Expected 'while'", u"do { } until (x);", 1}},
      {u"x = {a: 1,,};", {1028, u"Expected identifier, string or number", u"x = {a: 1,,};", 1}},
      {u"var s = \"abc;", {1015, u"Unterminated string constant", u"var s = \"abc;", 1}},
      {u"function f() {\n  break;\n}", {1019, u"Can't have 'break' outside of loop", u"  break;", 2}},
      {u"continue;", {1020, u"Can't have 'continue' outside of loop", u"continue;", 1}},
      {u"while (1) { break nowhere; }", {1026, u"Label not found", u"while (1) { break nowhere; }", 1}},
      {u"a: a: x = 1;", {1025, u"Label redefined", u"a: a: x = 1;", 1}},
      {u"var r = /abc", {1012, u"Expected '/'", u"var r = /abc", 1}},
      // A brace in a string or comment does not count as an open block.
      {u"var s = '{'; // {\nvar t =", {1002, u"Syntax error", u"var t =", 2}},
      // No JScript equivalent: Duktape's own words, still a syntax error.
      {u"x = (1 + ;", {1002, u"empty expression not allowed", u"x = (1 + ;", 1}},
  };
  for (const Case& c : cases) {
    // A new control for each row, so that no global, label or earlier error can influence the next
    // result.
    ScriptControl control;
    control.SetLanguage(u"JScript");
    // The script itself labels a failure. Copying its characters one by one into a narrow string
    // works because the rows are plain ASCII; a row with other characters would need a real
    // conversion.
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
      {u"var a = new Array(-1);", {5029, u"Array length must be a finite positive integer", u"", 1}},
      {u"\n(1).toFixed(500);", {5026, u"The number of fractional digits is out of range", u"", 2}},
      {u"Object.freeze([1]).push(2);", {13, u"not extensible", u"", 1}},
      {u"function r() { r(); }\nr();", {28, u"Out of stack space", u"", 1}},
      {u"\n\n throw new Error('boom');", {5022, u"boom", u"", 3}},
      {u"var e = new Error('mine');\ne.number = 0x800A0005;\nthrow e;", {5, u"mine", u"", 1}},
      // A thrown value that is no Error: JScript's words, the line of its throw.
      {u"var x = 1;\n throw 'plain text';", {5022, u"Exception thrown and not caught", u"", 2}},
      {u"\n\n\nthrow 42;", {5022, u"Exception thrown and not caught", u"", 4}},
      {u"function f() {\n  throw { toString: function () { return 'object'; } };\n}\nf();",
       {5022, u"Exception thrown and not caught", u"", 2}},
      // A missing method, at the line of its call.
      {u"var o = {};\nvar y = 2;\no.foo(y);", {438, u"Object doesn't support this property or method", u"", 3}},
      {u"var o = {};\nfunction f() {\n  var x = 1;\n  o.foo();\n}\nf();",
       {438, u"Object doesn't support this property or method", u"", 4}},
      // JScript has no tail calls: this recursion runs out of stack.
      {u"function f() {\n  return arguments.callee();\n}\nf();", {28, u"Out of stack space", u"", 2}},
      {u"try { foo(); } catch (e) {\n  throw e;\n}", {5009, u"'foo' is undefined", u"", 1}},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    // An assignment to a constant, as in "1 = 2;", is expected here with the run-time source, not
    // among the syntax errors.
    ExpectError(control, [&] { control.AddCode(c.code); }, kRuntime, c.expected,
                std::string(c.code.begin(), c.code.end()));
  }
}

// Runaway recursion is an error the script can catch, and the engine goes
// on afterwards.
TEST(ScriptControlErrors, RunawayRecursionIsCatchable) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  // In the script, e.number is the full signed HRESULT: 0x800A001C reads as -2146828260, and its
  // low word 0x1C is the 28 that Error would report if nobody caught it.
  control.AddCode(u"function r() { return arguments.callee(); }\n"
                  u"function t() { try { r(); return 'not stopped'; } catch (e) {\n"
                  u"  return e.name + ' ' + e.number + ' ' + e.description; } }");
  // JScript files "Out of stack space" under Error, not RangeError.
  EXPECT_EQ(control.Run(u"t", Variant()).ToOleStr(), u"Error -2146828260 Out of stack space");
  // The second run needs the whole stack again, so it would differ if the first overflow had left
  // frames or a broken state behind.
  EXPECT_EQ(control.Run(u"t", Variant()).ToOleStr(), u"Error -2146828260 Out of stack space");
}

TEST(ScriptControlErrors, StatementsBeforeARuntimeErrorHaveRunAndStay) {
  ScriptControl control;
  auto object = test::RecordingObject::Create();
  control.SetLanguage(u"JScript");
  control.AddObject(u"KX", object.Get(), false);
  EXPECT_THROW(control.AddCode(u"var before = 7;\nfunction get() { return before; }\n"
                               u"KX.DoAction('x', 'y');\nmissing();"),
               EScriptControlError);
  // Exactly one call: the statement ran before the failure and was not repeated.
  EXPECT_EQ(object->calls.size(), 1u);
  // Both the function and the global it reads are still there for a later Run.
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
  // Each array element becomes one parameter, here type = 'bad' and data = ''. The reported line
  // counts within the text given to AddCode earlier, although it is Run that fails.
  ExpectError(control, [&] { control.Run(u"EventRaised", Variant::ArrayOf({Variant(u"bad"), Variant(u"")})); },
              kRuntime, {5009, u"'undefinedThing' is undefined", u"", 3}, "Run");
  control.Error().Clear();
  // The same procedure succeeds on the same control, so a failed Run does not spoil the engine.
  EXPECT_EQ(control.Run(u"EventRaised", Variant::ArrayOf({Variant(u"good"), Variant(u"")})).ToOleStr(), u"fine");
}

}  // namespace
}  // namespace kx
