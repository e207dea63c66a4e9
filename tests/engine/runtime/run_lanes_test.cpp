// The integer lane of evaluation: integers pass between nested operator
// nodes and into integer variables without Variants, and must give exactly
// what the Variant's general operators give, raising where they raise.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/exceptions.h"
#include "tests/engine/runtime/runtime_fixture.h"
#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

using testing::Expr;
using testing::Toks;

// The general rules' answer for an operator text; none when they raise.
std::optional<Variant> General(const std::string& op, const Variant& a, const Variant& b) {
  try {
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "div") return IntDiv(a, b);
    if (op == "mod") return Mod(a, b);
    if (op == "<") return Variant(a < b);
    if (op == "=") return Variant(a == b);
    return Variant(a >= b);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

void ExpectSame(TfsExpression& e, const std::optional<Variant>& expected) {
  if (!expected) {
    EXPECT_THROW(e.ReadValue(), Exception);
    return;
  }
  Variant got = e.ReadValue();
  EXPECT_EQ(got.Type(), expected->Type());
  EXPECT_EQ(got, *expected);
}

TEST(IntegerLaneTest, NestedOperatorsAgreeWithTheVariantOperators) {
  // Operands that stay in 32 bits, leave them, overflow 64 bits, or are no
  // integers at all; in both shapes an operator node is one of the operands.
  const Variant values[] = {Variant(7),
                            Variant(-3),
                            Variant(0),   // a divisor the lane declines
                            Variant(-1),  // INT32_MIN div -1 leaves 32 bits
                            Variant(INT32_MAX),
                            Variant(INT32_MIN),
                            Variant::FromInt64(1LL << 40),
                            Variant::FromInt64(INT64_MAX),
                            Variant(2.5),
                            Variant::Null()};
  const char* ops[] = {"+", "-", "*", "div", "mod", "<", "=", ">="};
  TfsScript s;
  for (const Variant& a : values) {
    for (const Variant& b : values) {
      for (const Variant& c : values) {
        for (const char* op1 : ops) {
          for (const char* op2 : ops) {
            SCOPED_TRACE(DebugString(a) + " " + op1 + " " + DebugString(b) + " " + op2 + " " +
                         DebugString(c));
            std::optional<Variant> left = General(op1, a, b);
            auto e1 = Expr(s, Toks("(", a, op1, b, ")", op2, c));
            ExpectSame(*e1, left ? General(op2, *left, c) : std::nullopt);
            std::optional<Variant> right = General(op2, b, c);
            auto e2 = Expr(s, Toks(a, op1, "(", b, op2, c, ")"));
            ExpectSame(*e2, right ? General(op1, a, *right) : std::nullopt);
          }
        }
      }
    }
  }
}

TEST(IntegerLaneTest, StoredResultsKeepTheKindsOfTheGeneralRules) {
  // An integer variable holds a 32-bit integer whatever kind the result
  // had; a Variant variable keeps the result's kind (64-bit as soon as an
  // operand was).
  const std::string text = R"(
var x: Integer; v: Variant;
begin
  x := (46341 * 46341) - 2147488281;
  Print(Kind(x));
  v := 46341 * 46341;
  Print(Kind(v));
  v := v - 2147488281;
  Print(Kind(v));
  v := 1;
  v := v + 2147483647;
  Print(Kind(v));
  v := 5;
  v := v * 2;
  Print(Kind(v));
  x := 7;
  x := x * 2;
  Print(Kind(x));
end.
)";
  testing::ScriptResult r = testing::RunScript(text, [](TfsScript& s) {
    s.DeclareMethod("function Kind(v: Variant): Integer", "", "",
                    [](TObject*, const ClassDesc*, const std::string&, Variant& a) {
                      return Variant(static_cast<int>(a.GetElement({0}).Type()));
                    });
  });
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  EXPECT_EQ(r.output, "3\n20\n20\n20\n3\n3\n");
}

}  // namespace
}  // namespace kx
