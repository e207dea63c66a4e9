// VBScript's Variant rules on the platform Variant: the kinds VBScript
// knows (Empty, Null, Integer = varSmallint, Long = varInteger, Single,
// Double, Currency, Date, String = varOleStr, Object = varDispatch, Error,
// Boolean, Byte), its conversions and its operators.
//
// Arithmetic widens instead of overflowing (Byte -> Integer -> Long ->
// Double), `+` joins two strings and adds a string to a number, Null
// passes through every operator, strings compare by character code.
// Failures raise VbsError with VBScript's numbers (13, 6, 11, 94).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/variant/variant.h"

namespace kx::vbs {

enum class BinOp : std::uint8_t {
  kAdd, kSub, kMul, kDiv, kIntDiv, kMod, kPow, kConcat,
  kEq, kNe, kLt, kGt, kLe, kGe,
  kAnd, kOr, kXor, kEqv, kImp, kIs,
};

// A host value in the kinds VBScript knows: 8-bit text becomes UTF-16,
// unsigned and 64-bit integers Long or Double, by-reference values their
// target.
Variant Normalize(const Variant& value);

// The value of an object's default member (DISPID_VALUE); raises 438 when
// it has none, 91 for Nothing. Other values come back unchanged.
Variant ValueOf(const Variant& value);

// Conversions as the C* functions do them.
double ToDouble(const Variant& value);
std::int32_t ToLong(const Variant& value);    // rounds half to even; 6 outside Long
std::int16_t ToInteger(const Variant& value); // the same for Integer
bool ToBool(const Variant& value);
std::u16string ToText(const Variant& value);  // Null raises 94
std::int64_t ToCurrencyScaled(const Variant& value);
double ToDateValue(const Variant& value);

// Text to number as VBScript reads it ("  12", "1.5e3", "&HFF"); false
// when the text is no number.
bool ParseNumber(std::u16string_view text, double& out);

// Number and value texts.
std::u16string DoubleText(double value);
std::u16string SingleText(float value);
std::u16string CurrencyText(std::int64_t scaled);

// Applies `op` (everything but kIs, which compares identities).
Variant Binary(BinOp op, const Variant& a, const Variant& b);
Variant Negate(const Variant& a);
Variant Not(const Variant& a);

// -1, 0, 1 as StrComp and the comparisons order strings and numbers; Null
// in either gives `null` set and 0.
int CompareValues(const Variant& a, const Variant& b, bool textCompare, bool& null);

// Whether the value is one of the numeric kinds (Boolean and Empty included).
bool IsNumericKind(VarType type);

// The result of a comparison or condition as a Boolean: Null is False.
bool Truth(const Variant& value);

// Integer or Long from an integer result, Double when it does not fit
// (Byte too when `atLeast` is Byte and the value fits). Inline: it is the
// end of every integer operation.
inline Variant IntegerResult(std::int64_t value, VarType atLeast) {
  if (atLeast == varByte && value >= 0 && value <= 255) return Variant::FromByte(static_cast<std::uint8_t>(value));
  if ((atLeast == varByte || atLeast == varSmallint) && value >= -32768 && value <= 32767)
    return Variant::FromSmallint(static_cast<std::int16_t>(value));
  if (value >= INT32_MIN && value <= INT32_MAX) return Variant::FromInteger(static_cast<std::int32_t>(value));
  return Variant::FromDouble(static_cast<double>(value));
}

}  // namespace kx::vbs
