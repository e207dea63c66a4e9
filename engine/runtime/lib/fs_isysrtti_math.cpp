// Mathematics. Arguments are read as reals; results outside what a real
// or an integer can hold raise the platform's floating-point errors
// instead of yielding garbage.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "engine/runtime/lib/fs_isysrtti_messages.h"
#include "platform/exceptions.h"
#include "platform/locale/number_text.h"

namespace kx::sysrtti {
namespace {

double Real(const TfsMethodHelper& m) { return m.GetArgument(0).ToDouble(); }

// The low 32 bits of an integral real, as the platform keeps them when a
// 64-bit result goes into an Integer.
Variant LowInteger(double integral) {
  if (!(integral >= -9223372036854775808.0 && integral < 9223372036854775808.0))
    throw EInvalidOp(sys_msg::kInvalidFloatOp);
  auto wide = static_cast<std::int64_t>(integral);
  return Variant::FromInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(wide)));
}

// A real result: NaN from a real argument means the operation had no
// answer (Sqrt(-1), Ln(-1)), infinity from a finite one an overflow.
Variant RealResult(double x, double result) {
  if (std::isnan(result) && !std::isnan(x)) throw EInvalidOp(sys_msg::kInvalidFloatOp);
  if (std::isinf(result) && std::isfinite(x)) throw EOverflow(sys_msg::kFloatOverflow);
  return Variant::FromDouble(result);
}

Variant Ln(double x) {
  if (x == 0) throw EZeroDivide(sys_msg::kFloatZeroDivide);
  return RealResult(x, std::log(x));
}

}  // namespace

Variant CallMath(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m) {
  if (name == "ROUND") return LowInteger(RoundHalfEven(Real(m)));
  if (name == "TRUNC") return LowInteger(std::trunc(Real(m)));
  if (name == "INT") return Variant::FromDouble(std::trunc(Real(m)));
  if (name == "FRAC") {
    double x = Real(m);
    return RealResult(x, x - std::trunc(x));
  }
  if (name == "SQRT") return RealResult(Real(m), std::sqrt(Real(m)));
  if (name == "ABS") return Variant::FromDouble(std::fabs(Real(m)));
  if (name == "SIN") return RealResult(Real(m), std::sin(Real(m)));
  if (name == "COS") return RealResult(Real(m), std::cos(Real(m)));
  if (name == "ARCTAN") return Variant::FromDouble(std::atan(Real(m)));
  if (name == "TAN") {
    double x = Real(m);
    return RealResult(x, std::sin(x) / std::cos(x));
  }
  if (name == "EXP") return RealResult(Real(m), std::exp(Real(m)));
  if (name == "LN") return Ln(Real(m));
  if (name == "PI") return Variant::FromDouble(std::numbers::pi);
  return {};
}

}  // namespace kx::sysrtti
