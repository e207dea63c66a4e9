// The fast lane of the Variant's arithmetic and comparison: the common
// operand kinds (Integer, Int64, Double) answered inline, with exactly the
// results of the general rules in var_ops.cpp and var_compare.cpp. Each
// function answers true with the result, or false when the general rules
// must decide: other kinds, a 64-bit integer overflow, a divisor of 0 or
// -1, a Double result that is not finite (the general rules raise
// EOverflow, EZeroDivide or EInvalidOp there), a NaN compared.
//
// The Variant's own operators start with this lane, and the script
// engine's evaluation uses it (and its raw-integer form) without building
// Variants, so there is one set of rules for both.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/variant/variant.h"

namespace kx::varfast {

enum class Arith { Add, Sub, Mul };
enum class Division { IntDiv, Mod };

// ---- raw integers ----------------------------------------------------------
// An integer operand: its value, and whether its kind computes in 64 bits
// (Int64). A value that is not wide fits 32 bits. Two 32-bit operands give
// a 32-bit result unless it leaves 32 bits; a 64-bit operand makes the
// result 64-bit.
struct Int {
  std::int64_t value;
  bool wide;
};

inline bool FitsInt32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The Integer, or the Int64 when it leaves 32 bits.
inline Variant IntegerResult(std::int64_t v) {
  return FitsInt32(v) ? Variant::FromInteger(static_cast<std::int32_t>(v)) : Variant::FromInt64(v);
}

inline Variant ToVariant(Int v) {
  return v.wide ? Variant::FromInt64(v.value) : Variant::FromInteger(static_cast<std::int32_t>(v.value));
}

// An Integer or Int64 operand's value; false for other kinds.
inline bool IntOf(const Variant& v, Int& out) {
  if (v.Type() == varInteger) {
    out = {v.AsInteger(), false};
    return true;
  }
  if (v.Type() == varInt64) {
    out = {v.AsInt64(), true};
    return true;
  }
  return false;
}

// +, - and * of two integers; false on 64-bit overflow (the general rules
// then compute in Double).
template <Arith K>
inline bool IntArith(Int a, Int b, Int& out) {
  std::int64_t r;
  if (!a.wide && !b.wide) {
    // Two 32-bit values cannot overflow 64 bits.
    if constexpr (K == Arith::Add) r = a.value + b.value;
    else if constexpr (K == Arith::Sub) r = a.value - b.value;
    else r = a.value * b.value;
    out = {r, !FitsInt32(r)};
    return true;
  }
  bool overflow;
  if constexpr (K == Arith::Add) overflow = __builtin_add_overflow(a.value, b.value, &r);
  else if constexpr (K == Arith::Sub) overflow = __builtin_sub_overflow(a.value, b.value, &r);
  else overflow = __builtin_mul_overflow(a.value, b.value, &r);
  if (overflow) return false;
  out = {r, true};
  return true;
}

// div and mod of two integers; false for a divisor of 0 (EDivByZero) or
// -1 (the one quotient that leaves its width).
template <Division K>
inline bool IntDivide(Int a, Int b, Int& out) {
  if (b.value == 0 || b.value == -1) return false;
  if (!a.wide && !b.wide) {
    // 32-bit instructions: several times faster than 64-bit ones.
    const auto p = static_cast<std::int32_t>(a.value), q = static_cast<std::int32_t>(b.value);
    out = {K == Division::IntDiv ? p / q : p % q, false};
    return true;
  }
  out = {K == Division::IntDiv ? a.value / b.value : a.value % b.value, true};
  return true;
}

// ---- Variants --------------------------------------------------------------
// Both operands Integer or Int64.
inline bool Ints(const Variant& a, const Variant& b, Int& x, Int& y) { return IntOf(a, x) && IntOf(b, y); }

// Both operands Integer or Double, at least one Double: their values.
inline bool Floats(const Variant& a, const Variant& b, double& x, double& y) {
  const VarType ta = a.Type(), tb = b.Type();
  if ((ta != varDouble && ta != varInteger) || (tb != varDouble && tb != varInteger)) return false;
  if (ta == varInteger && tb == varInteger) return false;
  x = ta == varDouble ? a.AsDouble() : a.AsInteger();
  y = tb == varDouble ? b.AsDouble() : b.AsInteger();
  return true;
}

template <Arith K>
inline bool Arithmetic(const Variant& a, const Variant& b, Variant& out) {
  Int x, y, r;
  if (Ints(a, b, x, y)) {
    if (!IntArith<K>(x, y, r)) return false;
    out = ToVariant(r);
    return true;
  }
  double p, q, f;
  if (!Floats(a, b, p, q)) return false;
  if constexpr (K == Arith::Add) f = p + q;
  else if constexpr (K == Arith::Sub) f = p - q;
  else f = p * q;
  if (!std::isfinite(f)) return false;
  out = Variant(f);
  return true;
}

inline bool Add(const Variant& a, const Variant& b, Variant& out) { return Arithmetic<Arith::Add>(a, b, out); }
inline bool Sub(const Variant& a, const Variant& b, Variant& out) { return Arithmetic<Arith::Sub>(a, b, out); }
inline bool Mul(const Variant& a, const Variant& b, Variant& out) { return Arithmetic<Arith::Mul>(a, b, out); }

// "/": always a Double.
inline bool Divide(const Variant& a, const Variant& b, Variant& out) {
  Int x, y;
  double p, q;
  if (Ints(a, b, x, y)) {
    p = static_cast<double>(x.value);
    q = static_cast<double>(y.value);
  } else if (!Floats(a, b, p, q)) {
    return false;
  }
  if (q == 0) return false;
  const double f = p / q;
  if (!std::isfinite(f)) return false;
  out = Variant(f);
  return true;
}

template <Division K>
inline bool IntegerDivision(const Variant& a, const Variant& b, Variant& out) {
  Int x, y, r;
  if (!Ints(a, b, x, y) || !IntDivide<K>(x, y, r)) return false;
  out = ToVariant(r);
  return true;
}

inline bool IntDiv(const Variant& a, const Variant& b, Variant& out) {
  return IntegerDivision<Division::IntDiv>(a, b, out);
}
inline bool Mod(const Variant& a, const Variant& b, Variant& out) {
  return IntegerDivision<Division::Mod>(a, b, out);
}

// Three-way order (-1, 0, 1) of two integers or two Doubles.
inline bool Compare(const Variant& a, const Variant& b, int& order) {
  Int x, y;
  if (Ints(a, b, x, y)) {
    order = x.value < y.value ? -1 : (x.value > y.value ? 1 : 0);
    return true;
  }
  if (a.Type() != varDouble || b.Type() != varDouble) return false;
  const double p = a.AsDouble(), q = b.AsDouble();
  if (std::isnan(p) || std::isnan(q)) return false;
  order = p < q ? -1 : (p > q ? 1 : 0);
  return true;
}

}  // namespace kx::varfast
