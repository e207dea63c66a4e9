// Choosing the language, and the failures of the control itself.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

// Checks which names SetLanguage accepts, what it does to the engine already in place, and which
// result codes come back when a control is misused. Such failures are thrown as
// EScriptControlError while Error keeps Number 0, which lets a caller tell its own mistake from a
// script's error. A language has to be set before AddCode or Run. A successful set throws away the
// procedures, added names and object references, even for the same language; a rejected name
// leaves the running engine as it was.
constexpr HRESULT kInvalidPropertyValue = static_cast<HRESULT>(0x800A017Cu);

TEST(ScriptControlLanguage, KnownNamesIgnoreCaseAndReportTheRegisteredSpelling) {
  for (std::u16string_view name : {u"JScript", u"jscript", u"JSCRIPT", u"JavaScript", u"javascript",
                                   u"ECMAScript", u"ecmascript"}) {
    ScriptControl control;
    control.SetLanguage(name);
    // Aliases are not kept: a control set to "ecmascript" answers "JScript", so compare against
    // the registered spelling.
    EXPECT_EQ(control.Language(), u"JScript");
    control.AddCode(u"function f() { return 41 + 1; }");
    EXPECT_EQ(control.Run(u"f", Variant()).ToInteger(), 42);
  }
  for (std::u16string_view name : {u"VBScript", u"vbscript", u"VBSCRIPT"}) {
    ScriptControl control;
    control.SetLanguage(name);
    EXPECT_EQ(control.Language(), u"VBScript");
    control.AddCode(u"Function F()\r\n F = 41 + 1\r\nEnd Function");
    // The function is declared as F and run as f: procedure names ignore case in VBScript.
    // Assigning to the function's own name sets its result, 41 + 1 = 42.
    EXPECT_EQ(control.Run(u"f", Variant()).ToInteger(), 42);
  }
}

// The property set fails with the code of "Invalid property value" (380);
// no script error is recorded, so Error() carries no number.
TEST(ScriptControlLanguage, UnknownNameFailsAsAPropertySetAndKeepsThePreviousEngine) {
  // Apart from case, the whole name has to match: a version suffix, a trailing blank or a mere
  // beginning such as "J" is refused, and so is an empty name.
  for (std::u16string_view name : {u"VBScript 5", u"", u"Python", u"JScript ", u"J"}) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    control.AddCode(u"var kept = 'still here'; function read() { return kept; }");
    try {
      control.SetLanguage(name);
      ADD_FAILURE() << "accepted an unknown language";
    } catch (const EScriptControlError& e) {
      EXPECT_EQ(e.Code(), kInvalidPropertyValue);
      EXPECT_STREQ(e.what(), "Invalid property value");
    }
    EXPECT_EQ(control.Error().Number(), 0);
    // The description is filled even though the number is 0, so a non-empty description alone does
    // not mean that a script failed.
    EXPECT_EQ(control.Error().Description(), u"Invalid property value");
    EXPECT_EQ(control.Error().Source(), u"");
    EXPECT_EQ(control.Language(), u"JScript");
    // Reads a global through a function, both created before the rejected set, which proves that
    // the engine itself survived and not just its name.
    EXPECT_EQ(control.Run(u"read", Variant()).ToOleStr(), u"still here");
  }
}

TEST(ScriptControlLanguage, UnknownNameBeforeAnyLanguageLeavesNone) {
  ScriptControl control;
  EXPECT_THROW(control.SetLanguage(u"Klingon"), EScriptControlError);
  EXPECT_EQ(control.Language(), u"");
  // With no language chosen there is no default to fall back on, so even valid code is refused.
  EXPECT_THROW(control.AddCode(u"var a;"), EScriptControlError);
}

TEST(ScriptControlLanguage, SettingTheLanguageAgainStartsAFreshEngine) {
  ScriptControl control;
  auto object = test::RecordingObject::Create();
  control.SetLanguage(u"JScript");
  control.AddObject(u"KX", object.Get(), false);
  control.AddCode(u"function f() {}");
  // Makes the later count of 0 meaningful: there was a procedure to lose.
  ASSERT_EQ(control.Procedures().Count(), 1);

  // Another alias of the same language still replaces the engine; setting the language is never a
  // no-op here.
  control.SetLanguage(u"javascript");
  EXPECT_EQ(control.Procedures().Count(), 0);
  EXPECT_THROW(control.Run(u"f", Variant()), EScriptControlError);
  // The name is free again, and the old engine gave its reference back.
  EXPECT_EQ(object->RefCount(), 1u);
  // Adding a name that is still taken throws E_INVALIDARG, so getting past this line is the check.
  control.AddObject(u"KX", object.Get(), false);
}

// Failures that are no script errors carry Number 0, so callers log their
// message instead.
TEST(ScriptControlLanguage, MisuseFailsWithNumberZeroAndAResultCode) {
  // Shared by the rows, whose lambdas capture it by reference; it has to be declared before the
  // table and outlive it.
  auto object = test::RecordingObject::Create();
  struct Case {
    const char* what;
    std::function<void(ScriptControl&)> call;
    HRESULT code;
  };
  // Each row does its own setup, and only its last call is meant to fail.
  const Case cases[] = {
      {"code before a language", [](ScriptControl& c) { c.AddCode(u"var a;"); }, E_UNEXPECTED},
      {"run before a language", [](ScriptControl& c) { c.Run(u"f", Variant()); }, E_UNEXPECTED},
      {"null object", [](ScriptControl& c) { c.SetLanguage(u"JScript"); c.AddObject(u"KX", nullptr, false); }, E_POINTER},
      {"empty object name", [&](ScriptControl& c) { c.SetLanguage(u"JScript"); c.AddObject(u"", object.Get(), false); }, E_INVALIDARG},
      {"name with a blank", [&](ScriptControl& c) { c.SetLanguage(u"JScript"); c.AddObject(u"K X", object.Get(), false); }, E_INVALIDARG},
      {"name starting with a digit", [&](ScriptControl& c) { c.SetLanguage(u"JScript"); c.AddObject(u"1KX", object.Get(), false); }, E_INVALIDARG},
      {"read-only global", [&](ScriptControl& c) { c.SetLanguage(u"JScript"); c.AddObject(u"NaN", object.Get(), false); }, E_INVALIDARG},
      {"name added twice, other case", [&](ScriptControl& c) {
         // Added names are compared without case, although JScript itself tells KX and kx apart:
         // the second add collides with the first.
         c.SetLanguage(u"JScript");
         c.AddObject(u"KX", object.Get(), false);
         c.AddObject(u"kx", object.Get(), false);
       }, E_INVALIDARG},
      {"missing procedure", [](ScriptControl& c) { c.SetLanguage(u"JScript"); c.Run(u"nothing", Variant()); }, DISP_E_UNKNOWNNAME},
      {"arguments that are no array", [](ScriptControl& c) {
         // Even a single argument has to come in an array. A bare 5 is refused, whereas an empty
         // Variant stands for no arguments.
         c.SetLanguage(u"JScript");
         c.AddCode(u"function f(a) {}");
         c.Run(u"f", Variant(5));
       }, DISP_E_TYPEMISMATCH},
      {"two-dimensional arguments", [](ScriptControl& c) {
         // Two pairs of bounds give two dimensions, and Run takes its arguments only as a
         // one-dimensional list.
         c.SetLanguage(u"JScript");
         c.AddCode(u"function f(a) {}");
         c.Run(u"f", Variant::CreateArray({{0, 1}, {0, 1}}, varVariant));
       }, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // The rows that act before a language is set depend on a control that no earlier row has
    // touched.
    ScriptControl control;
    try {
      c.call(control);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const EScriptControlError& e) {
      EXPECT_EQ(e.Code(), c.code) << c.what;
      // With Number 0 the message is all a caller has to log, so it must not be empty.
      EXPECT_FALSE(std::string(e.what()).empty()) << c.what;
    }
    EXPECT_EQ(control.Error().Number(), 0) << c.what;
  }
}

TEST(ScriptControlLanguage, ClearResetsTheError) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  EXPECT_THROW(control.AddCode(u"var = ;"), EScriptControlError);
  // Without a recorded error the checks after Clear would pass even if Clear did nothing.
  ASSERT_NE(control.Error().Number(), 0);
  control.Error().Clear();
  EXPECT_EQ(control.Error().Number(), 0);
  EXPECT_EQ(control.Error().Source(), u"");
  EXPECT_EQ(control.Error().Description(), u"");
  EXPECT_EQ(control.Error().Text(), u"");
  EXPECT_EQ(control.Error().Line(), 0);
}

}  // namespace
}  // namespace kx
