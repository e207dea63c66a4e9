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
#include "platform/variant/var_errors.h"

namespace kx::sysrtti {
namespace {

double Real(const TfsMethodHelper& m) { return m.GetArgument(0).ToDouble(); }

// The low 32 bits of an integral real, as the platform keeps them when a
// 64-bit result goes into an Integer.
Variant LowInteger(double integral) {
  if (!(integral >= -9223372036854775808.0 && integral < 9223372036854775808.0))
    throw EInvalidOp(variant::msg::kInvalidFloatOp);
  auto wide = static_cast<std::int64_t>(integral);
  return Variant::FromInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(wide)));
}

// A real result: NaN from a real argument means the operation had no
// answer (Sqrt(-1), Ln(-1)), infinity from a finite one an overflow.
Variant RealResult(double x, double result) {
  if (std::isnan(result) && !std::isnan(x)) throw EInvalidOp(variant::msg::kInvalidFloatOp);
  if (std::isinf(result) && std::isfinite(x)) throw EOverflow(variant::msg::kFloatOverflow);
  return Variant::FromDouble(result);
}

Variant Ln(double x) {
  if (x == 0) throw EZeroDivide(variant::msg::kZeroDivide);
  return RealResult(x, std::log(x));
}

}  // namespace

Variant CallRound(TfsMethodHelper& m) { return LowInteger(RoundHalfEven(Real(m))); }
Variant CallTrunc(TfsMethodHelper& m) { return LowInteger(std::trunc(Real(m))); }
Variant CallInt(TfsMethodHelper& m) { return Variant::FromDouble(std::trunc(Real(m))); }

Variant CallFrac(TfsMethodHelper& m) {
  double x = Real(m);
  return RealResult(x, x - std::trunc(x));
}

Variant CallSqrt(TfsMethodHelper& m) { return RealResult(Real(m), std::sqrt(Real(m))); }
Variant CallAbs(TfsMethodHelper& m) { return Variant::FromDouble(std::fabs(Real(m))); }
Variant CallSin(TfsMethodHelper& m) { return RealResult(Real(m), std::sin(Real(m))); }
Variant CallCos(TfsMethodHelper& m) { return RealResult(Real(m), std::cos(Real(m))); }
Variant CallArcTan(TfsMethodHelper& m) { return Variant::FromDouble(std::atan(Real(m))); }

Variant CallTan(TfsMethodHelper& m) {
  double x = Real(m);
  return RealResult(x, std::sin(x) / std::cos(x));
}

Variant CallExp(TfsMethodHelper& m) { return RealResult(Real(m), std::exp(Real(m))); }
Variant CallLn(TfsMethodHelper& m) { return Ln(Real(m)); }
Variant CallPi(TfsMethodHelper&) { return Variant::FromDouble(std::numbers::pi); }

}  // namespace kx::sysrtti
