// Mathematics: rounding rules, the kinds of the results, and errors in
// place of meaningless values.
#include <gtest/gtest.h>

#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx::testing {
namespace {

// Evaluates mathematical expressions through complete scripts and compares the text shown, or the
// error raised, with a table. Show compiles and runs a new script per expression, so no case
// depends on another. Kinds are checked inside the script by comparing VarType with a named
// constant, since the text "2" looks the same for an integer and a double.
struct Case {
  const char* expression;
  const char* shown;
};

TEST(StdlibMath, ResultsAndTheirKinds) {
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Round gives a 32-bit integer,
  // so 4294967297, which is 2^32 + 1, leaves 1. Int and Abs stay Double.
  const Case cases[] = {
      {"Round(2.5)", "2"},
      {"Round(3.5)", "4"},
      {"Round(-2.5)", "-2"},
      {"Round(2.6)", "3"},
      {"VarType(Round(1.2)) = varInteger", "True"},
      {"Round(4294967297.0)", "1"},  // the low 32 bits
      {"Trunc(-2.7)", "-2"},
      {"Trunc(2.7)", "2"},
      {"VarType(Int(2.7)) = varDouble", "True"},
      {"Int(-2.7)", "-2"},
      {"Frac(-2.5)", "-0.5"},
      {"Frac(3.25)", "0.25"},
      {"Sqrt(16)", "4"},
      {"Abs(-3)", "3"},
      {"VarType(Abs(-3)) = varDouble", "True"},
      {"Sin(0)", "0"},
      {"Cos(0)", "1"},
      {"ArcTan(1) * 4 = Pi", "True"},
      {"Tan(0)", "0"},
      {"Exp(0)", "1"},
      {"Ln(Exp(2))", "2"},
      {"Pi", "3.14159265358979"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
}

TEST(StdlibMath, OperationsWithoutAnAnswerRaise) {
  // Exp(700) is about 1e304, which a double holds but no 64-bit integer does, so Round raises.
  // Trunc fails likewise on -1e19, beyond the 64-bit limit of about -9.2e18.
  const Case cases[] = {
      {"Sqrt(-1)", "EInvalidOp: Invalid floating point operation"},
      {"Ln(-1)", "EInvalidOp: Invalid floating point operation"},
      {"Ln(0)", "EZeroDivide: Floating point division by zero"},
      {"Exp(1000)", "EOverflow: Floating point overflow"},
      {"Round(Exp(700))", "EInvalidOp: Invalid floating point operation"},
      {"Trunc(-10000000000000000000.0)", "EInvalidOp: Invalid floating point operation"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
  EXPECT_EQ(Show("Sqrt(v)", "'abc'"),
            "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)");
}

}  // namespace
}  // namespace kx::testing
