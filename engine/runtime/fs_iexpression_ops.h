// The integer lane of expression evaluation: operations on two Variants
// that hold 32-bit or 64-bit integers (or two doubles), done without the
// Variant's general operators. Each returns false when the operands are
// not of that shape or the result would need the general rules (overflow
// of 64 bits, division by zero), so the caller falls back to them and
// the result is always the one the general operators give.
#pragma once

#include <cstdint>

#include "engine/runtime/fs_iexpression.h"
#include "platform/variant/variant.h"

namespace kx::fastop {

inline Variant Widened(std::int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX ? Variant::FromInteger(static_cast<std::int32_t>(v))
                                          : Variant::FromInt64(v);
}

// Both operands integers: their values, and whether either was 64-bit.
inline bool Ints(const Variant& a, const Variant& b, std::int64_t& x, std::int64_t& y, bool& wide) {
  VarType ta = a.Type(), tb = b.Type();
  if (ta == varInteger && tb == varInteger) {
    x = a.AsInteger();
    y = b.AsInteger();
    wide = false;
    return true;
  }
  if ((ta == varInteger || ta == varInt64) && (tb == varInteger || tb == varInt64)) {
    x = ta == varInteger ? a.AsInteger() : a.AsInt64();
    y = tb == varInteger ? b.AsInteger() : b.AsInt64();
    wide = true;
    return true;
  }
  return false;
}

inline Variant Result(std::int64_t v, bool wide) { return wide ? Variant::FromInt64(v) : Widened(v); }

inline bool Doubles(const Variant& a, const Variant& b, double& x, double& y) {
  if (a.Type() != varDouble || b.Type() != varDouble) return false;
  x = a.AsDouble();
  y = b.AsDouble();
  return true;
}

inline bool Add(const Variant& a, const Variant& b, Variant& out) {
  std::int64_t x, y, r;
  bool wide;
  if (Ints(a, b, x, y, wide)) {
    if (__builtin_add_overflow(x, y, &r)) return false;
    out = Result(r, wide);
    return true;
  }
  double p, q;
  if (Doubles(a, b, p, q)) {
    out = Variant(p + q);
    return true;
  }
  return false;
}

inline bool Sub(const Variant& a, const Variant& b, Variant& out) {
  std::int64_t x, y, r;
  bool wide;
  if (Ints(a, b, x, y, wide)) {
    if (__builtin_sub_overflow(x, y, &r)) return false;
    out = Result(r, wide);
    return true;
  }
  double p, q;
  if (Doubles(a, b, p, q)) {
    out = Variant(p - q);
    return true;
  }
  return false;
}

inline bool Mul(const Variant& a, const Variant& b, Variant& out) {
  std::int64_t x, y, r;
  bool wide;
  if (Ints(a, b, x, y, wide)) {
    if (__builtin_mul_overflow(x, y, &r)) return false;
    out = Result(r, wide);
    return true;
  }
  double p, q;
  if (Doubles(a, b, p, q)) {
    out = Variant(p * q);
    return true;
  }
  return false;
}

// Division and remainder of 32-bit operands use 32-bit instructions, which
// are several times faster than 64-bit ones.
inline bool IntDiv(const Variant& a, const Variant& b, Variant& out) {
  std::int64_t x, y;
  bool wide;
  if (!Ints(a, b, x, y, wide) || y == 0 || y == -1) return false;
  out = wide ? Variant::FromInt64(x / y)
             : Variant::FromInteger(static_cast<std::int32_t>(x) / static_cast<std::int32_t>(y));
  return true;
}

inline bool Mod(const Variant& a, const Variant& b, Variant& out) {
  std::int64_t x, y;
  bool wide;
  if (!Ints(a, b, x, y, wide) || y == 0 || y == -1) return false;
  out = wide ? Variant::FromInt64(x % y)
             : Variant::FromInteger(static_cast<std::int32_t>(x) % static_cast<std::int32_t>(y));
  return true;
}

// Three-way comparison of two integers or two doubles.
inline bool Compare(const Variant& a, const Variant& b, int& order) {
  std::int64_t x, y;
  bool wide;
  if (Ints(a, b, x, y, wide)) {
    order = x < y ? -1 : (x > y ? 1 : 0);
    return true;
  }
  double p, q;
  if (Doubles(a, b, p, q) && p == p && q == q) {
    order = p < q ? -1 : (p > q ? 1 : 0);
    return true;
  }
  return false;
}

template <TfsOperatorCode K>
bool Ordered(int order) {
  switch (K) {
    case opGreat: return order > 0;
    case opLess: return order < 0;
    case opLessEq: return order <= 0;
    case opGreatEq: return order >= 0;
    case opNonEq: return order != 0;
    default: return order == 0;
  }
}

template <TfsOperatorCode K>
bool GeneralCompare(const Variant& a, const Variant& b) {
  switch (K) {
    case opGreat: return a > b;
    case opLess: return a < b;
    case opLessEq: return a <= b;
    case opGreatEq: return a >= b;
    case opNonEq: return a != b;
    default: return a == b;
  }
}

// Everything but two 32-bit integers: the 64-bit and double lanes, then
// the Variant's general operators. Kept out of line so that the integer
// lane of Apply stays small enough to inline into every node.
template <TfsOperatorCode K>
[[gnu::noinline]] Variant ApplyGeneral(const Variant& a, const Variant& b) {
  Variant r;
  if constexpr (K == opPlus) {
    if (fastop::Add(a, b, r)) return r;
    return a + b;
  } else if constexpr (K == opMinus) {
    if (fastop::Sub(a, b, r)) return r;
    return a - b;
  } else if constexpr (K == opMul) {
    if (fastop::Mul(a, b, r)) return r;
    return a * b;
  } else if constexpr (K == opDivFloat) {
    std::int64_t x, y;
    bool wide;
    if (fastop::Ints(a, b, x, y, wide) && y != 0) {
      return Variant(static_cast<double>(x) / static_cast<double>(y));
    }
    return a / b;
  } else if constexpr (K == opDivInt) {
    if (fastop::IntDiv(a, b, r)) return r;
    return IntDiv(a, b);
  } else if constexpr (K == opMod) {
    if (fastop::Mod(a, b, r)) return r;
    return Mod(a, b);
  } else if constexpr (K == opAnd) {
    return And(a, b);
  } else if constexpr (K == opOr) {
    return Or(a, b);
  } else if constexpr (K == opXor) {
    return Xor(a, b);
  } else if constexpr (K == opShl) {
    return Shl(a, b);
  } else if constexpr (K == opShr) {
    return Shr(a, b);
  } else {
    int order;
    if (fastop::Compare(a, b, order)) return Variant(Ordered<K>(order));
    return Variant(GeneralCompare<K>(a, b));
  }
}

// The operator on two integers of the integer lane, as the general rules
// compute it; false when they must decide (64-bit overflow, a divisor of
// 0 or -1). Two 32-bit operands give a 32-bit result unless it leaves 32
// bits; a 64-bit operand makes the result 64-bit.
template <TfsOperatorCode K>
inline bool IntOp(TfsInt a, TfsInt b, TfsInt& out) {
  if (!a.wide && !b.wide) {
    std::int64_t r;
    if constexpr (K == opPlus) r = a.value + b.value;
    else if constexpr (K == opMinus) r = a.value - b.value;
    else if constexpr (K == opMul) r = a.value * b.value;
    else if constexpr (K == opDivInt || K == opMod) {
      if (b.value == 0 || b.value == -1) return false;
      r = K == opDivInt ? a.value / b.value : a.value % b.value;
    } else {
      return false;
    }
    out = {r, r < INT32_MIN || r > INT32_MAX};
    return true;
  }
  std::int64_t r;
  if constexpr (K == opPlus) {
    if (__builtin_add_overflow(a.value, b.value, &r)) return false;
  } else if constexpr (K == opMinus) {
    if (__builtin_sub_overflow(a.value, b.value, &r)) return false;
  } else if constexpr (K == opMul) {
    if (__builtin_mul_overflow(a.value, b.value, &r)) return false;
  } else if constexpr (K == opDivInt || K == opMod) {
    if (b.value == 0 || b.value == -1) return false;
    r = K == opDivInt ? a.value / b.value : a.value % b.value;
  } else {
    return false;
  }
  out = {r, true};
  return true;
}

// The operator on two values: two 32-bit integers inline (a sum,
// difference or product that leaves 32 bits widens to 64, as the
// Variant's operators do), everything else through ApplyGeneral.
template <TfsOperatorCode K>
inline Variant Apply(const Variant& a, const Variant& b) {
  constexpr bool arithmetic = K == opPlus || K == opMinus || K == opMul;
  constexpr bool division = K == opDivInt || K == opMod;
  constexpr bool comparison = K == opGreat || K == opLess || K == opLessEq || K == opGreatEq ||
                              K == opNonEq || K == opEq;
  if constexpr (arithmetic || division || comparison) {
    if (a.Type() == varInteger && b.Type() == varInteger) {
      const std::int64_t x = a.AsInteger(), y = b.AsInteger();
      if constexpr (K == opPlus) return fastop::Widened(x + y);
      if constexpr (K == opMinus) return fastop::Widened(x - y);
      if constexpr (K == opMul) return fastop::Widened(x * y);
      if constexpr (division) {
        // Zero and -1 divisors take the general rules (the error, and the
        // one quotient that leaves 32 bits).
        if (y != 0 && y != -1) {
          const auto p = static_cast<std::int32_t>(x), q = static_cast<std::int32_t>(y);
          return Variant::FromInteger(K == opDivInt ? p / q : p % q);
        }
      }
      if constexpr (comparison) return Variant(Ordered<K>(x < y ? -1 : (x > y ? 1 : 0)));
    }
    // A 64-bit operand makes the result 64-bit, as in the general rules.
    std::int64_t x, y, r;
    bool wide;
    if (Ints(a, b, x, y, wide)) {
      if constexpr (K == opPlus) {
        if (!__builtin_add_overflow(x, y, &r)) return Variant::FromInt64(r);
      } else if constexpr (K == opMinus) {
        if (!__builtin_sub_overflow(x, y, &r)) return Variant::FromInt64(r);
      } else if constexpr (K == opMul) {
        if (!__builtin_mul_overflow(x, y, &r)) return Variant::FromInt64(r);
      } else if constexpr (division) {
        if (y != 0 && y != -1) return Variant::FromInt64(K == opDivInt ? x / y : x % y);
      } else if constexpr (comparison) {
        return Variant(Ordered<K>(x < y ? -1 : (x > y ? 1 : 0)));
      }
    }
  }
  return ApplyGeneral<K>(a, b);
}

}  // namespace kx::fastop
