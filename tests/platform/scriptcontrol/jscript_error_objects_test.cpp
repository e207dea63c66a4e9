// The errors a JScript script catches: every one carries JScript's
// `number` (the HRESULT, signed) and `description`, the engine's errors
// speak JScript's words and classes, and the constructors take JScript's
// (number, description).
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"
#include "tests/support/row_names.h"

namespace kx {
namespace {

// Wraps `body` in a function t and runs it, so the body has to `return` the value under test,
// which comes back as text. Each call makes its own control, so nothing a script changes reaches
// the next one. Nothing is caught here: an error the script lets out leaves as a C++ exception and
// fails the test.
std::u16string RunBody(std::u16string_view body) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(u"function t() {\n" + std::u16string(body) + u"\n}");
  return control.Run(u"t", Variant()).ToOleStr();
}

// One statement that must throw, and the text built from the error it throws.
struct Caught {
  // Pasted into a try block. Syntax errors have to be wrapped in eval: written directly, they
  // would stop the whole of t from compiling, and the catch around them would not run.
  const char16_t* statement;
  const char16_t* expected;  // "name number description | message"
};

class CaughtError : public ::testing::TestWithParam<Caught> {};

// The catch clause joins the four properties into one string, so a single comparison covers them
// all. A statement that throws nothing yields 'no error', which matches no row.
TEST_P(CaughtError, CarriesJScriptsNumberTextAndClass) {
  const std::u16string body = u"try {\n" + std::u16string(GetParam().statement) +
                              u"\n} catch (e) {\n"
                              u"  return e.name + ' ' + e.number + ' ' + e.description + ' | ' + e.message;\n"
                              u"}\nreturn 'no error';";
  EXPECT_EQ(RunBody(body), GetParam().expected);
}

// Engine errors hold 0x800A0000 plus JScript's number as a signed value: 438 becomes -2146828288 +
// 438 = -2146827850. A number passed to a constructor is kept as given, so TypeError(438, 'no')
// reports plain 438. An undefined name is a TypeError here, not a ReferenceError. With no
// arguments the number is 0 and both texts are empty, which leaves two spaces before the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaughtError,
    ::testing::Values(
        Caught{u"var o = {}; o.missing();",
               u"TypeError -2146827850 Object doesn't support this property or method | Object doesn't support this "
               u"property or method"},
        Caught{u"undefinedName + 1;", u"TypeError -2146823279 'undefinedName' is undefined | 'undefinedName' is undefined"},
        Caught{u"var n = null; n.x;", u"TypeError -2146823281 Object expected | Object expected"},
        Caught{u"var f = 3; f();", u"TypeError -2146823286 Function expected | Function expected"},
        Caught{u"var o = {f: {}}; o.f();", u"TypeError -2146823286 Function expected | Function expected"},
        Caught{u"eval('l: continue l;');",
               u"SyntaxError -2146827268 Can't have 'continue' outside of loop | Can't have 'continue' outside of loop"},
        Caught{u"eval('while (true) continue nowhere;');", u"SyntaxError -2146827262 Label not found | Label not found"},
        Caught{u"new Math.max(5);", u"TypeError -2146827843 Object doesn't support this action | Object doesn't support this action"},
        Caught{u"Number.prototype.toString.call([]);", u"TypeError -2146823287 Number expected | Number expected"},
        Caught{u"Array(-3);",
               u"RangeError -2146823259 Array length must be a finite positive integer | Array length must be a finite "
               u"positive integer"},
        Caught{u"(function r() { return r(); })();", u"Error -2146828260 Out of stack space | Out of stack space"},
        Caught{u"eval('if (x');", u"SyntaxError -2146827282 Expected ')' | Expected ')'"},
        Caught{u"eval('break;');", u"SyntaxError -2146827269 Can't have 'break' outside of loop | Can't have 'break' outside of loop"},
        Caught{u"new RegExp('(');",
               u"RegExpError -2146823271 Syntax error in regular expression | Syntax error in regular expression"},
        // The constructors: (number, description) or (description).
        Caught{u"throw new Error(5, 'five');", u"Error 5 five | five"},
        Caught{u"throw new Error('text');", u"Error 0 text | text"}, Caught{u"throw new Error();", u"Error 0  | "},
        Caught{u"throw Error(-2146828279, 'out');", u"Error -2146828279 out | out"},
        Caught{u"encodeURIComponent('\\ud800');",
               u"URIError -2146823264 The URI to be encoded contains an invalid character | The URI to be encoded "
               u"contains an invalid character"},
        Caught{u"decodeURI('%');",
               u"URIError -2146823263 The URI to be decoded is not a valid encoding | The URI to be decoded is not a "
               u"valid encoding"},
        Caught{u"throw new TypeError(438, 'no');", u"TypeError 438 no | no"}),
    kx::test::RowName());

// Each of the seven constructors adds four comparisons and its length, giving "truetruetruetrue1
// ". The empty string after the first comparison is needed, since true + true would add up to 2.
// The length is 1 although the constructors accept two arguments. The closing null.x checks that
// an error raised by the engine itself is an instance of the TypeError that scripts see.
TEST(JScriptErrorObjects, ConstructorsAndPrototypesFitTogether) {
  EXPECT_EQ(RunBody(u"var s = '';\n"
                    u"var all = [Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError, URIError];\n"
                    u"for (var i = 0; i < all.length; i++) {\n"
                    u"  var e = new all[i]();\n"
                    u"  s += (e instanceof all[i]) + '' + (e instanceof Error) + (all[i].prototype.constructor === all[i]) +\n"
                    u"       (e.constructor === all[i]) + all[i].length + ' ';\n"
                    u"}\n"
                    u"try { null.x; } catch (caught) { s += (caught instanceof TypeError); }\n"
                    u"return s;"),
            u"truetruetruetrue1 truetruetruetrue1 truetruetruetrue1 truetruetruetrue1 truetruetruetrue1 "
            u"truetruetruetrue1 truetruetruetrue1 true");
}

// The loop lists only `message`, so number and description must exist without being enumerable.
// Assigning 5 to description leaves the message empty, which shows that the two are stored apart
// even though a constructor fills both.
TEST(JScriptErrorObjects, OnlyTheMessageIsEnumerableAndNumberAndDescriptionStandApart) {
  EXPECT_EQ(RunBody(u"var e = new TypeError();\n"
                    u"var keys = ''; for (var k in e) keys += k + ';';\n"
                    u"e.number = 254; e.description = 5;\n"
                    u"return keys + ' ' + e.number + ' ' + e.description + ' [' + e.message + ']';"),
            u"message; 254 5 []");
}

// The text names neither the class nor the message, and Error.prototype.toString gives the same
// answer for a plain object.
TEST(JScriptErrorObjects, ErrorsShowAsObjectErrorText) {
  EXPECT_EQ(RunBody(u"return String(new Error(1, 'x')) + ' ' + new TypeError('y') + ' ' + Error.prototype.toString.call({});"),
            u"[object Error] [object Error] [object Error]");
}

// Top-level code runs during AddCode, so the error leaves that call and no Run is needed.
TEST(JScriptErrorObjects, AnUncaughtConstructedErrorReportsItsNumberAndLine) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  try {
    control.AddCode(u"var a = 1;\nthrow new Error(-2146828279, 'Subscript out of range');\n");
    // FAIL returns from the test and throws nothing, so the handler below sees only the control's
    // own exception.
    FAIL() << "no error";
  } catch (const EScriptControlError& e) {
    // The exception keeps the full HRESULT, while the control's Error object reports only the low
    // 16 bits: 0x800A0009 becomes 9. The script passed the same value in signed form, -2146828279.
    EXPECT_EQ(e.Code(), static_cast<HRESULT>(0x800A0009u));
    EXPECT_EQ(control.Error().Number(), 9);
    EXPECT_EQ(control.Error().Description(), u"Subscript out of range");
    EXPECT_EQ(control.Error().Line(), 2);
  }
}

TEST(JScriptErrorObjects, EngineErrorsReportedToTheControlKeepTheirNumbers) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  try {
    control.AddCode(u"var o = {};\n\no.missing();\n");
    FAIL() << "no error";
  } catch (const EScriptControlError&) {
    EXPECT_EQ(control.Error().Number(), 438);
    EXPECT_EQ(control.Error().Description(), u"Object doesn't support this property or method");
    EXPECT_EQ(control.Error().Line(), 3);
  }
}

}  // namespace
}  // namespace kx
