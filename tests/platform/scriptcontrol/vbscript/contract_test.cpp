// The script-control members with the VBScript engine: Procedures, Run,
// Error, Timeout, and host objects called through IDispatch.
#include <gtest/gtest.h>

#include "platform/automation/ole_registry.h"
#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"
#include "tools/vbscript/function_object.h"

namespace kx {
namespace {

// Ends each line, the last too, with CR LF. Entries that hold one line each make the line numbers
// in Error match their position in the list, counted from 1.
std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
  std::u16string out;
  for (auto line : lines) (out += line) += u"\r\n";
  return out;
}

ScriptControl& VBScript(ScriptControl& control) {
  control.SetLanguage(u"VBScript");
  return control;
}

TEST(VBScriptContract, ProceduresListPublicSubsAndFunctionsInDefinitionOrder) {
  ScriptControl control;
  // `Hidden` is left out as private and `M` because it belongs to class K. First and Second have
  // no Public keyword but are public by default, which leaves three.
  VBScript(control).AddCode(Lines({u"Function First(a, b) : First = a + b : End Function",
                                   u"Private Sub Hidden() : End Sub", u"Sub Second() : End Sub",
                                   u"Public Function Third(x) : Third = x : End Function",
                                   u"Class K : Public Sub M : End Sub : End Class"}));
  const ScriptProcedures& list = control.Procedures();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(1).Name(), u"First");
  EXPECT_EQ(list.Item(1).NumArgs(), 2);
  EXPECT_TRUE(list.Item(1).HasReturnValue());
  EXPECT_EQ(list.Item(2).Name(), u"Second");
  EXPECT_EQ(list.Item(2).NumArgs(), 0);
  // Unlike the JScript engine, where each function counts as returning a value, this one tells a
  // Sub from a Function.
  EXPECT_FALSE(list.Item(2).HasReturnValue());
  EXPECT_EQ(list.Item(3).Name(), u"Third");
}

TEST(VBScriptContract, RunFindsNamesIgnoringCaseAndTopLevelCodeRunsAtAddCode) {
  ScriptControl control;
  // The first line runs once, inside AddCode, and sets `calls` to 10; the two runs below then make
  // it 11 and 12. The & operator joins its operands as text, so the number 2 becomes "2".
  VBScript(control).AddCode(Lines({u"Dim calls : calls = 10", u"Function Add(a, b)", u"  calls = calls + 1",
                                   u"  Add = a & \"+\" & b & \"@\" & calls", u"End Function"}));
  Variant args = Variant::ArrayOf({Variant(u"x"), Variant(2)});
  EXPECT_EQ(control.Run(u"ADD", args).ToOleStr(), u"x+2@11");
  EXPECT_EQ(control.Run(u"add", args).ToOleStr(), u"x+2@12");
  EXPECT_THROW(control.Run(u"Missing", args), EScriptControlError);
  EXPECT_EQ(control.Error().Number(), 0);
}

TEST(VBScriptContract, ErrorsHaveNumberSourceTextLineAndExactColumn) {
  struct Case {
    std::u16string code;
    std::int32_t number;
    std::u16string_view source;
    std::u16string_view description;
    std::u16string_view text;
    // Line counts from 1 and column from 0. "If x Then y = (1 +" has 18 characters, so column 18
    // is just past its end, where the operand is missing; in "  y = x 2" the stray 2 is at column
    // 8. Only the compilation errors carry the source line as text.
    std::int32_t line, column;
  } const cases[] = {
      {Lines({u"x = 1", u"If x Then y = (1 +"}), 1023, u"VBScript compilation error",
       u"Expected expression", u"If x Then y = (1 +", 2, 18},
      {Lines({u"x = 1", u"  y = x 2"}), 1025, u"VBScript compilation error", u"Expected end of statement",
       u"  y = x 2", 2, 8},
      {Lines({u"Sub S", u"  Dim a(1)", u"    a(2) = 1", u"End Sub", u"S"}), 9, u"VBScript runtime error",
       u"Subscript out of range", u"", 3, 4},
      {Lines({u"Option Explicit", u"Dim a", u"a = b"}), 500, u"VBScript runtime error",
       u"Variable is undefined: 'b'", u"", 3, 0},
      {Lines({u"Err.Raise vbObjectError + 7, \"Mine\", \"my own\""}), static_cast<std::int32_t>(0x80040007u), u"Mine",
       u"my own", u"", 1, 0},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    EXPECT_THROW(VBScript(control).AddCode(c.code), EScriptControlError);
    const ScriptError& e = control.Error();
    EXPECT_EQ(e.Number(), c.number);
    EXPECT_EQ(e.Source(), c.source);
    EXPECT_EQ(e.Description(), c.description);
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(e.Line(), c.line);
    EXPECT_EQ(e.Column(), c.column);
  }
}

TEST(VBScriptContract, TimeoutStopsARunawayScriptWhichOnErrorCannotSwallow) {
  ScriptControl control;
  VBScript(control).SetTimeout(100);
  // On Error Resume Next goes on after an ordinary error, so a timeout raised as one would leave
  // this loop running forever.
  EXPECT_THROW(control.AddCode(Lines({u"On Error Resume Next", u"Do", u"  x = x + 1", u"Loop"})), EScriptControlError);
  // 16388 is 0x4004, the low word of E_ABORT.
  EXPECT_EQ(control.Error().Number(), 16388);
  // The control stays usable.
  control.AddCode(u"Function F() : F = 5 : End Function");
  EXPECT_EQ(control.Run(u"F", Variant()).ToInteger(), 5);
}

TEST(VBScriptContract, HostCallsUseTheMethodAndGetFlagsReversedArgumentsAndByRef) {
  auto host = test::RecordingObject::Create();
  host->onInvoke = [](const test::RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
    // Writes back into a by-reference first argument (the script's last).
    if (!call.args.empty() && call.args[0].IsByRef()) const_cast<Variant&>(call.args[0]).SetByRef(Variant(u"written"));
    // A caller of Invoke that wants no result may pass null for it.
    if (result) *result = Variant(u"answer");
    return S_OK;
  };
  ScriptControl control;
  VBScript(control).AddObject(u"KX", host.Get(), false);
  // The same method is called as a statement, with Call and for its value, each time in another
  // letter case.
  control.AddCode(Lines({u"Dim v : v = \"in\"", u"KX.DoAction \"a\", \"b\"", u"Call kx.doaction(\"c\", v)",
                         u"r = KX.DOACTION(1, 2)"}));
  ASSERT_EQ(host->calls.size(), 3u);
  // The syntax does not show whether a name is a method or a property, so both flags are sent,
  // even by the statements that drop the result.
  for (const auto& call : host->calls) EXPECT_EQ(call.flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_EQ(host->calls[0].args[0].Deref().ToOleStr(), u"b");  // reversed
  EXPECT_EQ(host->calls[0].args[1].Deref().ToOleStr(), u"a");
  // `v` is a variable, so it arrives by reference and the handler can write to it.
  EXPECT_TRUE(host->calls[1].args[0].IsByRef());
  EXPECT_EQ(host->lookups.front(), u"DoAction");
  // Checks the write-back from the script's side: if `v` still held "in", Err.Raise would make
  // AddCode throw and fail the test.
  control.AddCode(u"If v <> \"written\" Then Err.Raise 5");
}

TEST(VBScriptContract, CreateObjectUsesTheRegistryOfAutomationClasses) {
  RegisterOleClass("Test.Echo", [](ComPtr<IDispatch>& object) {
    auto echo = tools::FunctionObject::Create();
    // Deref comes first because an argument may be a reference to a script variable.
    echo->Add(u"Twice", [](std::span<Variant> args, std::uint16_t) {
      return Variant(static_cast<int>(args[0].Deref().ToInteger() * 2));
    });
    object = ComPtr<IDispatch>(echo.Get());
    return S_OK;
  });
  ScriptControl control;
  // The class is found although its name is written in another letter case.
  VBScript(control).AddCode(u"Function T() : T = CreateObject(\"test.echo\").Twice(21) : End Function");
  EXPECT_EQ(control.Run(u"T", Variant()).ToInteger(), 42);
  // T itself stays defined, so the second run shows that the registry is asked at each
  // CreateObject call. This failure happens inside the script, so Error is filled, here with 429.
  UnregisterOleClass("Test.Echo");
  EXPECT_THROW(control.Run(u"T", Variant()), EScriptControlError);
  EXPECT_EQ(control.Error().Number(), 429);
}

}  // namespace
}  // namespace kx
