// Comparison of Variants with the platform's rules for mixed kinds.
#include <cmath>

#include "platform/locale/number_text.h"
#include "platform/text/codepage.h"
#include "platform/variant/var_errors.h"
#include "platform/variant/var_fast.h"
#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

template <class T>
VarCompareResult Order(const T& a, const T& b) {
  if (a < b) return VarCompareResult::Less;
  if (b < a) return VarCompareResult::Greater;
  return VarCompareResult::Equal;
}

VarCompareResult OrderDoubles(double a, double b) {
  // Order would call a NaN equal to everything, since both of its `<` tests fail. NotEqual also
  // makes <, >, <= and >= answer false.
  if (std::isnan(a) || std::isnan(b)) return VarCompareResult::NotEqual;
  return Order(a, b);
}

// Restores the direction after the operands were swapped; Equal and NotEqual read the same both
// ways.
VarCompareResult Flip(VarCompareResult r) {
  if (r == VarCompareResult::Less) return VarCompareResult::Greater;
  if (r == VarCompareResult::Greater) return VarCompareResult::Less;
  return r;
}

// Both are strings: by byte (unsigned) or, when one is wide, by UTF-16 unit.
VarCompareResult CompareTexts(const Variant& a, const Variant& b) {
  if (a.Type() == varString && b.Type() == varString) {
    const int c = a.AsString().compare(b.AsString());
    return c < 0 ? VarCompareResult::Less : c > 0 ? VarCompareResult::Greater : VarCompareResult::Equal;
  }
  return Order(a.ToOleStr(), b.ToOleStr());
}

bool IsIntLike(const Variant& v) { return v.IsOrdinal() || v.IsBoolean(); }

// `text` is a string, `other` is a scalar that is neither string, Empty nor
// Null.
VarCompareResult CompareTextWith(const Variant& text, const Variant& other) {
  // A Boolean is compared as the word "True" or "False", letter case included, so the text "true"
  // does not equal True.
  if (other.IsBoolean()) return CompareTexts(text, Variant(other.ToString()));
  if (other.Type() == varDate) return OrderDoubles(text.ToDate(), other.AsDate());
  if (IsIntLike(other)) {
    std::int64_t value = 0;
    // Whole numbers compare as 64-bit integers, which stays exact beyond 2^53 where doubles do
    // not. Text such as "1.5" goes on to the comparison of doubles, and text that is no number
    // raises the cast error there.
    if (TryStrToInt64(text.ToString(), value)) return Order(value, other.ToInt64());
  }
  return OrderDoubles(text.ToDouble(), other.ToDouble());
}

void CheckComparable(const Variant& v) {
  if (v.IsArray()) ThrowVarInvalidOp();
  switch (v.Type()) {
    case varDispatch: case varUnknown: case varError: ThrowVarInvalidOp();
    default: break;
  }
  if (!IsValidBaseType(v.Type())) ThrowVarInvalidOp();
}

// Empty sorts first, then Null, then every value.
int Rank(const Variant& v) { return v.IsEmpty() ? 0 : v.IsNull() ? 1 : 2; }

VarCompareResult CompareGeneral(const Variant& a, const Variant& b) {
  const int ra = Rank(a), rb = Rank(b);
  // The ranks alone decide once a side is Empty or Null: two Nulls are equal, and nothing is
  // converted. This stands before CheckComparable, so Empty against an array is ordered instead of
  // raising an error.
  if (ra < 2 || rb < 2) return Order(ra, rb);
  CheckComparable(a);
  CheckComparable(b);
  if (a.IsString() && b.IsString()) return CompareTexts(a, b);
  if (a.IsString()) return CompareTextWith(a, b);
  if (b.IsString()) return Flip(CompareTextWith(b, a));
  // Two Booleans order False below True. Against an integer, in the next test, True counts as -1
  // and so lies below 0.
  if (a.IsBoolean() && b.IsBoolean()) return Order(a.AsBoolean(), b.AsBoolean());
  if (IsIntLike(a) && IsIntLike(b)) return Order(a.ToInt64(), b.ToInt64());
  // Two currencies compare exactly by their stored integers; a currency against another number
  // goes through double.
  if (a.Type() == varCurrency && b.Type() == varCurrency) return Order(a.AsCurrency(), b.AsCurrency());
  return OrderDoubles(a.ToDouble(), b.ToDouble());
}

}  // namespace

VarCompareResult Compare(const Variant& x, const Variant& y) {
  int order;
  // `order` has a meaning only when varfast::Compare answers true.
  if (varfast::Compare(x, y, order)) {
    return order < 0 ? VarCompareResult::Less : order > 0 ? VarCompareResult::Greater : VarCompareResult::Equal;
  }
  if (x.Type() == varString && y.Type() == varString) return CompareTexts(x, y);
  return CompareGeneral(x.Deref(), y.Deref());
}

bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == VarCompareResult::Equal; }
bool operator!=(const Variant& a, const Variant& b) { return Compare(a, b) != VarCompareResult::Equal; }
bool operator<(const Variant& a, const Variant& b) { return Compare(a, b) == VarCompareResult::Less; }
bool operator>(const Variant& a, const Variant& b) { return Compare(a, b) == VarCompareResult::Greater; }
// Not the negation of `>`, which would answer true for NotEqual.
bool operator<=(const Variant& a, const Variant& b) {
  const VarCompareResult r = Compare(a, b);
  return r == VarCompareResult::Less || r == VarCompareResult::Equal;
}
bool operator>=(const Variant& a, const Variant& b) {
  const VarCompareResult r = Compare(a, b);
  return r == VarCompareResult::Greater || r == VarCompareResult::Equal;
}

}  // namespace kx
