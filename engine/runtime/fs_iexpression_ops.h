// Operators of expression evaluation chosen at compile time: each operator
// code maps to the Variant's fast lane (platform/variant/var_fast.h) and,
// when that lane declines, to the Variant's general operators. No rule of
// arithmetic lives here: the engine computes what the Variant computes.
#pragma once

#include "engine/runtime/fs_iexpression.h"
#include "platform/variant/var_fast.h"
#include "platform/variant/variant.h"

namespace kx::fastop {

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

// Ordered<K> for a comparison whose code is known only at run time.
inline bool OrderedBy(TfsOperatorCode k, int order) {
  switch (k) {
    case opGreat: return Ordered<opGreat>(order);
    case opLess: return Ordered<opLess>(order);
    case opLessEq: return Ordered<opLessEq>(order);
    case opGreatEq: return Ordered<opGreatEq>(order);
    case opNonEq: return Ordered<opNonEq>(order);
    default: return Ordered<opEq>(order);
  }
}

inline bool IsComparison(TfsOperatorCode k) {
  return k == opGreat || k == opLess || k == opLessEq || k == opGreatEq || k == opNonEq || k == opEq;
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

// The Variant's operator for K (which tries the fast lane itself).
template <TfsOperatorCode K>
[[gnu::noinline]] Variant ApplyGeneral(const Variant& a, const Variant& b) {
  if constexpr (K == opPlus) {
    return a + b;
  } else if constexpr (K == opMinus) {
    return a - b;
  } else if constexpr (K == opMul) {
    return a * b;
  } else if constexpr (K == opDivFloat) {
    return a / b;
  } else if constexpr (K == opDivInt) {
    return IntDiv(a, b);
  } else if constexpr (K == opMod) {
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
    return Variant(GeneralCompare<K>(a, b));
  }
}

// The operator on two integers of the integer lane; false when the general
// rules must decide (64-bit overflow, a divisor of 0 or -1).
template <TfsOperatorCode K>
inline bool IntOp(TfsInt a, TfsInt b, TfsInt& out) {
  if constexpr (K == opPlus) return varfast::IntArith<varfast::Arith::Add>(a, b, out);
  else if constexpr (K == opMinus) return varfast::IntArith<varfast::Arith::Sub>(a, b, out);
  else if constexpr (K == opMul) return varfast::IntArith<varfast::Arith::Mul>(a, b, out);
  else if constexpr (K == opDivInt) return varfast::IntDivide<varfast::Division::IntDiv>(a, b, out);
  else if constexpr (K == opMod) return varfast::IntDivide<varfast::Division::Mod>(a, b, out);
  else return false;
}

// The operator on two values: the fast lane inline, everything else out of
// line so that every node stays small.
template <TfsOperatorCode K>
inline Variant Apply(const Variant& a, const Variant& b) {
  constexpr bool comparison = K == opGreat || K == opLess || K == opLessEq || K == opGreatEq ||
                              K == opNonEq || K == opEq;
  Variant r;
  if constexpr (K == opPlus) {
    if (varfast::Add(a, b, r)) return r;
  } else if constexpr (K == opMinus) {
    if (varfast::Sub(a, b, r)) return r;
  } else if constexpr (K == opMul) {
    if (varfast::Mul(a, b, r)) return r;
  } else if constexpr (K == opDivFloat) {
    if (varfast::Divide(a, b, r)) return r;
  } else if constexpr (K == opDivInt) {
    if (varfast::IntDiv(a, b, r)) return r;
  } else if constexpr (K == opMod) {
    if (varfast::Mod(a, b, r)) return r;
  } else if constexpr (comparison) {
    int order;
    if (varfast::Compare(a, b, order)) return Variant(Ordered<K>(order));
  }
  return ApplyGeneral<K>(a, b);
}

}  // namespace kx::fastop
