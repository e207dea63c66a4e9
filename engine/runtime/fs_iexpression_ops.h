// The integer lane of expression evaluation: operations on two Variants
// that hold 32-bit or 64-bit integers (or two doubles), done without the
// Variant's general operators. Each returns false when the operands are
// not of that shape or the result would need the general rules (overflow
// of 64 bits, division by zero), so the caller falls back to them and
// the result is always the one the general operators give.
#pragma once

#include <cstdint>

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

}  // namespace kx::fastop
