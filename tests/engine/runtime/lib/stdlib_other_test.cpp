// The "other" group: counters, exceptions, messages, the generator,
// automation objects and Variant arrays.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/runtime/test_automation.h"
#include "platform/automation/ole_registry.h"
#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx::testing {
namespace {

// Runs short scripts for the routines outside conversion, dates, strings and mathematics, and
// checks both what they show and the class of error they raise. Most tests go through
// RunWithStdlib, which builds a new script per call and keeps compile errors, run-time errors and
// output apart. The OLE class registry is shared beyond a single run, so the test that registers
// classes there also removes them.
TEST(StdlibOther, IncAndDecTakeTheirDefaultStep) {
  const struct {
    const char* statement;
    const char* shown;
  } cases[] = {
      {"Inc(i)", "11"},   {"Inc(i, 5)", "15"}, {"Inc(i, -3)", "7"},
      {"Dec(i)", "9"},    {"Dec(i, 4)", "6"},
  };
  for (const auto& c : cases) {
    // i starts at 10 in each new script, so the expected texts are 10 plus or minus the step; a
    // step of -3 makes Inc count down to 7.
    StdlibRun r = RunWithStdlib(std::string("var i: Integer; begin i := 10; ") + c.statement +
                                "; ShowMessage(i) end.");
    EXPECT_EQ(r.compileError + r.runError, "") << c.statement;
    EXPECT_EQ(r.output, std::string(c.shown) + "\n") << c.statement;
  }
}

TEST(StdlibOther, RaiseExceptionIsCaughtAsAGeneralException) {
  // The first exception is handled inside the script and fills ExceptionClassName and
  // ExceptionMessage. The second has no handler, so it ends the run and arrives in runError.
  StdlibRun r = RunWithStdlib(
      "begin try RaiseException('boom') except"
      " ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;"
      " RaiseException('uncaught') end.");
  EXPECT_EQ(r.output, "Exception: boom\n");
  EXPECT_EQ(r.runErrorClass, "Exception");
  EXPECT_EQ(r.runError, "uncaught");
}

TEST(StdlibOther, ShowMessageShowsTheTextForm) {
  StdlibRun r = RunWithStdlib("begin ShowMessage(1.5); ShowMessage(Null); ShowMessage(True) end.");
  // Null has an empty text form but still counts as a message, hence the blank line between the
  // two values.
  EXPECT_EQ(r.output, "1.5\n\nTrue\n");
}

// Each draw is the previous state times 134775813 plus 1, over 2^32.
TEST(StdlibOther, RandomFollowsTheLinearCongruence) {
  // Randomize may change the starting state but not the step from one draw to the next, so the
  // same check holds with and without it.
  for (const char* prelude : {"", "Randomize; "}) {
    StdlibRun r = RunWithStdlib(std::string("begin ") + prelude +
                                "ShowMessage(FloatToStr(Random * 4294967296.0)); "
                                "ShowMessage(FloatToStr(Random * 4294967296.0)) end.");
    ASSERT_EQ(r.runError, "");
    // std::stod stops at the line break, so this reads the first draw alone; the second is read
    // from just after that break.
    double first = std::stod(r.output);
    double second = std::stod(r.output.substr(r.output.find('\n') + 1));
    // A draw is the state divided by 2^32, so multiplying by 4294967296 gives the state back. A
    // double holds any 32-bit integer exactly, and the comparison below fails if a fraction is
    // left.
    auto state = static_cast<std::uint32_t>(first);
    EXPECT_EQ(first, static_cast<double>(state)) << prelude;
    // Unsigned arithmetic wraps at 2^32, as the generator does: a state of 1 is followed by
    // 134775814.
    EXPECT_EQ(static_cast<std::uint32_t>(second), state * 134775813u + 1u) << prelude;
  }
}

TEST(StdlibOther, CreateOleObjectUsesTheRegistry) {
  StdlibRun unknown = RunWithStdlib("begin CreateOleObject('No.Such.Class') end.");
  EXPECT_EQ(unknown.runErrorClass, "EOleSysError");
  EXPECT_EQ(unknown.runError, "Invalid class string");

  // Registered in mixed case but requested below as 'test.automation', so the lookup must ignore
  // case.
  RegisterOleClass("Test.Automation", [](ComPtr<IDispatch>& object) {
    object = ComPtr<IDispatch>(TestAutomation::Create().Get());
    return S_OK;
  });
  RegisterOleClass("Test.Failing", [](ComPtr<IDispatch>&) { return E_FAIL; });
  StdlibRun made = RunWithStdlib(
      "var o: Variant; begin o := CreateOleObject('test.automation');"
      " ShowMessage(VarType(o) = varDispatch);"
      " ShowMessage(o.Add(2, 3)) end.");  // Add gives a * 10 + b
  StdlibRun failing = RunWithStdlib("begin CreateOleObject('Test.Failing') end.");
  // Both scripts have finished by now and their results are stored, so the classes can go before
  // the checks. The last check needs this: the same name must be unknown again.
  UnregisterOleClass("Test.Automation");
  UnregisterOleClass("Test.Failing");
  EXPECT_EQ(made.compileError + made.runError, "");
  EXPECT_EQ(made.output, "True\n23\n");
  EXPECT_EQ(failing.runErrorClass, "EOleSysError");
  EXPECT_NE(failing.runError, "");
  EXPECT_EQ(RunWithStdlib("begin CreateOleObject('Test.Automation') end.").runError,
            "Invalid class string");
}

TEST(StdlibOther, VarArrayCreateTakesBoundPairs) {
  // Bounds come as low and high pairs, both inclusive: [0, 9] has 10 elements, and [0, 2, 1, 4]
  // makes two dimensions, 0..2 and 1..4, whose last element is b[2, 4].
  StdlibRun r = RunWithStdlib(
      "var a, b: Variant; begin a := VarArrayCreate([0, 9], varVariant);"
      " ShowMessage(Length(a)); a[9] := 'last'; ShowMessage(a[9]);"
      " b := VarArrayCreate([0, 2, 1, 4], varVariant); b[2, 4] := 7; ShowMessage(b[2, 4]);"
      " ShowMessage(VarType(b) = varArray + varVariant) end.");
  EXPECT_EQ(r.compileError + r.runError, "");
  EXPECT_EQ(r.output, "10\nlast\n7\nTrue\n");
  // An odd number of bounds and a high bound below the low one fail as array creation errors; a
  // value that is no array at all is an invalid argument.
  const struct {
    const char* bounds;
    const char* errorClass;
  } bad[] = {
      {"[0, 9, 1]", "EVariantArrayCreateError"},
      {"[5, 1]", "EVariantArrayCreateError"},
      {"5", "EVariantInvalidArgError"},
  };
  for (const auto& c : bad) {
    // The bounds go through v, so VarArrayCreate receives them as a Variant at run time.
    StdlibRun e = RunWithStdlib(std::string("var v: Variant; begin v := ") + c.bounds +
                                "; v := VarArrayCreate(v, varVariant) end.");
    EXPECT_EQ(e.runErrorClass, c.errorClass) << c.bounds;
  }
}

TEST(StdlibOther, VarTypeNamesTheKind) {
  // Integers do not share one code: a literal gives 3, StrToInt64 gives 20 and Ord gives 17.
  // 0x200C is the array flag 0x2000 plus 12, the code of a Variant element.
  const struct {
    const char* value;
    int code;
  } cases[] = {
      {"Null", 1}, {"5", 3}, {"1.5", 5}, {"'a'", 256}, {"True", 11}, {"[1]", 0x200C},
      {"StrToInt64('1')", 20}, {"Ord('a')", 17},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show("VarType(v)", c.value), std::to_string(c.code)) << c.value;
  EXPECT_EQ(Show("VarType(VarType(1)) = varWord"), "True");
  EXPECT_EQ(Show("VarType(v)"), "1");  // v holds Null
}

}  // namespace
}  // namespace kx::testing
