// One table pins every arithmetic operator on Double overflow, Integer
// widening and division by zero, and each case is run every way a value
// can be computed: the Variant's operators, the engine's operator dispatch,
// and compiled scripts (operator nodes, the integer lane, `x := x op y`).
// All must give the table's kind and value, or raise the table's error.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/runtime/fs_iexpression_ops.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

constexpr std::int64_t kInt64Max = INT64_MAX;
constexpr std::int64_t kInt64Min = INT64_MIN;

struct Case {
  Variant a;
  const char* op;  // the script's spelling
  Variant b;
  Variant expected;     // kind and value; unused when `error` is set
  const char* error;    // the class of the exception raised, or null
};

Variant I(std::int32_t v) { return Variant::FromInteger(v); }
Variant L(std::int64_t v) { return Variant::FromInt64(v); }
Variant D(double v) { return Variant::FromDouble(v); }

const Case kCases[] = {
    // Double overflow: every operator, Double and Integer partners.
    {D(1e308), "*", D(10.0), {}, "EOverflow"},
    {D(1e308), "*", I(10), {}, "EOverflow"},
    {I(10), "*", D(1e308), {}, "EOverflow"},
    {D(1e308), "+", D(1e308), {}, "EOverflow"},
    {D(-1e308), "-", D(1e308), {}, "EOverflow"},
    {D(1e308), "/", D(0.1), {}, "EOverflow"},
    {D(1e308), "/", D(1e308), D(1.0), nullptr},
    {D(1e308), "+", I(1), D(1e308), nullptr},
    {L(kInt64Max), "*", D(2.0), D(2.0 * 9223372036854775807.0), nullptr},
    // Integer widening: 32 bits to 64, 64 to Double, div and mod of -1.
    {I(INT32_MAX), "+", I(1), L(2147483648LL), nullptr},
    {I(INT32_MIN), "-", I(1), L(-2147483649LL), nullptr},
    {I(65536), "*", I(65536), L(4294967296LL), nullptr},
    {I(INT32_MAX), "*", I(INT32_MAX), L(4611686014132420609LL), nullptr},
    {I(3), "+", I(4), I(7), nullptr},
    {L(1), "+", I(1), L(2), nullptr},
    {I(7), "*", L(-3), L(-21), nullptr},
    {L(kInt64Max), "+", I(1), D(9223372036854775808.0), nullptr},
    {L(kInt64Min), "-", I(1), D(-9223372036854775809.0), nullptr},
    {L(kInt64Max), "*", I(2), D(18446744073709551614.0), nullptr},
    {I(INT32_MIN), "div", I(-1), L(2147483648LL), nullptr},
    {I(INT32_MIN), "mod", I(-1), I(0), nullptr},
    {I(-7), "div", I(2), I(-3), nullptr},
    {I(-7), "mod", I(2), I(-1), nullptr},
    {L(kInt64Min), "div", I(-1), {}, "EIntOverflow"},
    {L(kInt64Min), "mod", I(-1), L(0), nullptr},
    {L(1LL << 40), "div", I(3), L((1LL << 40) / 3), nullptr},
    {I(7), "/", I(2), D(3.5), nullptr},
    {L(1LL << 40), "/", I(4), D(274877906944.0), nullptr},
    // Division by zero.
    {I(1), "div", I(0), {}, "EDivByZero"},
    {I(1), "mod", I(0), {}, "EDivByZero"},
    {L(5), "div", L(0), {}, "EDivByZero"},
    {D(2.5), "div", I(0), {}, "EDivByZero"},
    {I(1), "/", I(0), {}, "EZeroDivide"},
    {D(1.0), "/", D(0.0), {}, "EZeroDivide"},
    {D(-1.0), "/", I(0), {}, "EZeroDivide"},
    {I(0), "/", I(0), {}, "EInvalidOp"},
    {D(0.0), "/", D(0.0), {}, "EInvalidOp"},
};

// The outcome as the table writes it: "EClass", or "kind value".
std::string Outcome(const std::function<Variant()>& compute) {
  try {
    const Variant v = compute();
    return VarTypeName(v.Type()) + " " + v.ToString();
  } catch (const Exception& e) {
    if (std::string(e.ClassName()) == "Exception") return std::string("Exception: ") + e.what();
    return e.ClassName();
  }
}

std::string Expected(const Case& c) {
  if (c.error) return c.error;
  return VarTypeName(c.expected.Type()) + " " + c.expected.ToString();
}

std::string Describe(const Case& c) {
  return VarTypeName(c.a.Type()) + " " + c.a.ToString() + " " + c.op + " " +
         VarTypeName(c.b.Type()) + " " + c.b.ToString();
}

Variant VariantOperator(const Case& c) {
  const std::string op = c.op;
  if (op == "+") return c.a + c.b;
  if (op == "-") return c.a - c.b;
  if (op == "*") return c.a * c.b;
  if (op == "/") return c.a / c.b;
  if (op == "div") return IntDiv(c.a, c.b);
  return Mod(c.a, c.b);
}

Variant EngineDispatch(const Case& c) {
  const std::string op = c.op;
  if (op == "+") return fastop::Apply<opPlus>(c.a, c.b);
  if (op == "-") return fastop::Apply<opMinus>(c.a, c.b);
  if (op == "*") return fastop::Apply<opMul>(c.a, c.b);
  if (op == "/") return fastop::Apply<opDivFloat>(c.a, c.b);
  if (op == "div") return fastop::Apply<opDivInt>(c.a, c.b);
  return fastop::Apply<opMod>(c.a, c.b);
}

// Compiles and runs `body` with A and B holding the operands; the result
// is what R holds afterwards.
Variant RunScript(const Case& c, const std::string& body) {
  TfsSysFunctions::Register();
  TfsScript script;
  script.RegisterModules();
  const TfsCompileOutcome compiled =
      CompileScript(script, "var A, B, R: Variant;\r\nbegin\r\n" + body + "\r\nend.");
  if (!compiled.ok) throw Exception("compile: " + compiled.Describe());
  script.FindItem("A")->Value() = c.a;
  script.FindItem("B")->Value() = c.b;
  RunOnScriptStack([&] { script.RunMain(); });
  return script.FindItem("R")->Value();
}

TEST(ArithmeticTableTest, EveryWayOfComputingGivesTheTablesAnswer) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Describe(c));
    const std::string expected = Expected(c);
    const std::string op = c.op;
    EXPECT_EQ(Outcome([&] { return VariantOperator(c); }), expected) << "Variant operator";
    EXPECT_EQ(Outcome([&] { return EngineDispatch(c); }), expected) << "engine dispatch";
    EXPECT_EQ(Outcome([&] { return RunScript(c, "R := A " + op + " B;"); }), expected)
        << "operator node";
    EXPECT_EQ(Outcome([&] { return RunScript(c, "R := (A " + op + " B) + 0;"); }), expected)
        << "nested node";
    EXPECT_EQ(Outcome([&] { return RunScript(c, "R := A; R := R " + op + " B;"); }), expected)
        << "combined assignment";
  }
}

}  // namespace
}  // namespace kx
