// Conversions of a Variant to other kinds, with the platform's rules: Empty
// is 0 / '' / False, Null converts to nothing but Null, Booleans are -1 / 0,
// floats round half to even, narrowing is range-checked.
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/com/unknown.h"
#include "platform/locale/date_text.h"
#include "platform/locale/format_settings.h"
#include "platform/locale/number_text.h"
#include "platform/text/ansi.h"
#include "platform/text/codepage.h"
#include "platform/variant/var_errors.h"
#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

struct Range {
  std::int64_t low, high;
};

Range RangeOf(VarType target) {
  switch (target) {
    case varShortInt: return {-128, 127};
    case varByte: return {0, 255};
    case varSmallint: return {-32768, 32767};
    case varWord: return {0, 65535};
    case varInteger: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case varLongWord: return {0, std::numeric_limits<std::uint32_t>::max()};
    // Serves varInt64, for which the test in Checked can never fail.
    default: return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
  }
}

std::int64_t Checked(std::int64_t value, VarType from, VarType target) {
  const Range r = RangeOf(target);
  if (value < r.low || value > r.high) ThrowVarOverflow(from, target);
  return value;
}

// A float rounded half to even into 64 bits; NaN and out-of-range values
// are the overflow error.
std::int64_t RoundedFloat(double value, VarType from, VarType target) {
  const double r = RoundHalfEven(value);
  // The test is negated so that NaN, which fails every comparison, throws too. The upper end is
  // exclusive because 2^63 is a valid double but does not fit in 64 signed bits, where the cast
  // would be undefined.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) ThrowVarOverflow(from, target);
  return static_cast<std::int64_t>(r);
}

// `v` must be a string of either kind: whatever is not varString is read as wide text.
std::string TextOf(const Variant& v) {
  return v.Type() == varString ? std::string(v.AsString()) : WideToAnsi(v.AsOleStr());
}

// Whole-number readings come before the float, so that large 64-bit values do not lose digits in a
// double. Text such as "2.5" reaches the float and is rounded half to even, giving 2.
std::int64_t TextToIntegral(const Variant& v, VarType target) {
  const std::string text = TextOf(v);
  const Range r = RangeOf(target);
  if (r.high <= std::numeric_limits<std::uint32_t>::max()) {
    // Hexadecimal wraps at 32 bits for the narrow kinds: "$FFFFFFFF" is -1.
    std::int32_t narrow = 0;
    if (TryStrToInt(text, narrow)) return Checked(narrow, v.Type(), target);
  }
  // Also serves a varLongWord text such as "3000000000", which is too large for the 32-bit
  // reading.
  std::int64_t wide = 0;
  if (TryStrToInt64(text, wide)) return Checked(wide, v.Type(), target);
  double d = 0;
  if (TryStrToFloat(text, d, DefaultFormatSettings())) {
    // RoundedFloat only guards the 64-bit range; the outer check applies the narrower one of
    // `target`.
    return Checked(RoundedFloat(d, v.Type(), target), v.Type(), target);
  }
  ThrowVarCast(v.Type(), target);
}

// The value of `v` as an integer of kind `target`, range-checked.
std::int64_t IntegralValue(const Variant& v, VarType target) {
  const auto& p = VariantAccess::Payload(v);
  switch (v.Type()) {
    case varEmpty: return 0;
    // The -1 is not checked against `target`. The casts in ConvertScalar then turn True into 255
    // for varByte and 65535 for varWord.
    case varBoolean: return p.b ? -1 : 0;
    case varShortInt: return Checked(p.i8, varShortInt, target);
    case varByte: return Checked(p.u8, varByte, target);
    case varSmallint: return Checked(p.i16, varSmallint, target);
    case varWord: return Checked(p.u16, varWord, target);
    case varInteger: return Checked(p.i32, varInteger, target);
    case varLongWord: return Checked(p.u32, varLongWord, target);
    case varInt64: return Checked(p.i64, varInt64, target);
    case varSingle: return Checked(RoundedFloat(p.f32, varSingle, target), varSingle, target);
    case varDouble:
    case varDate: return Checked(RoundedFloat(p.f64, v.Type(), target), v.Type(), target);
    case varCurrency: {
      // Rounds half to even in integers. At a scale of 10000, 25000 splits into 2 and 5000 and
      // stays 2, because 2 is even, while 35000 becomes 4. Division truncates toward zero, so
      // `rest` carries the sign and negative amounts need their own test: -35000 gives -3 and
      // -5000, hence -4.
      const std::int64_t whole = p.i64 / kCurrencyScale;
      const std::int64_t rest = p.i64 % kCurrencyScale;
      std::int64_t rounded = whole;
      if (rest > 5000 || (rest == 5000 && (whole & 1))) ++rounded;
      if (rest < -5000 || (rest == -5000 && (whole & 1))) --rounded;
      return Checked(rounded, varCurrency, target);
    }
    case varString:
    case varOleStr: return TextToIntegral(v, target);
    default: break;
  }
  // Null, objects and error codes get the cast error below; arrays have an error of their own.
  if (v.IsArray()) ThrowVarInvalidCast();
  ThrowVarCast(v.Type(), target);
}

// The two words are tried before a number, so "0" is False and "-3" is True; other text raises the
// cast error.
bool TextToBoolean(const Variant& v) {
  const std::string text = TextOf(v);
  if (SameText(text, "True")) return true;
  if (SameText(text, "False")) return false;
  double d = 0;
  if (TryStrToFloat(text, d, DefaultFormatSettings())) return d != 0;
  ThrowVarCast(v.Type(), varBoolean);
}

std::int64_t DoubleToCurrency(double value, VarType from) {
  // Scaling comes before rounding, so the digits that a currency can hold survive.
  const double scaled = RoundHalfEven(value * static_cast<double>(kCurrencyScale));
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) {
    ThrowVarOverflow(from, varCurrency);
  }
  return static_cast<std::int64_t>(scaled);
}

[[noreturn]] void ThrowNotConvertible(const Variant& v, VarType target) {
  if (v.IsArray()) ThrowVarInvalidCast();
  ThrowVarCast(v.Type(), target);
}

}  // namespace

std::int32_t Variant::ToInteger() const {
  if (type_ == varInteger) return payload_.i32;
  return static_cast<std::int32_t>(IntegralValue(Deref(), varInteger));
}

std::int64_t Variant::ToInt64() const {
  if (type_ == varInt64) return payload_.i64;
  return IntegralValue(Deref(), varInt64);
}

double Variant::ToDouble() const {
  const Variant& v = Deref();
  const auto& p = v.payload_;
  switch (v.type_) {
    case varDouble:
    case varDate: return p.f64;
    case varSingle: return p.f32;
    case varCurrency: return static_cast<double>(p.i64) / static_cast<double>(kCurrencyScale);
    case varString:
    case varOleStr: {
      double d = 0;
      if (!TryStrToFloat(TextOf(v), d, DefaultFormatSettings())) ThrowVarCast(v.type_, varDouble);
      return d;
    }
    default: break;
  }
  if (v.IsOrdinal() || v.type_ == varEmpty || v.type_ == varBoolean) {
    // Integers pass through 64 bits, so True gives -1.0 and a varInt64 beyond 2^53 may be rounded
    // to a nearby double.
    return static_cast<double>(IntegralValue(v, varInt64));
  }
  ThrowNotConvertible(v, varDouble);
}

bool Variant::ToBoolean() const {
  const Variant& v = Deref();
  const auto& p = v.payload_;
  switch (v.type_) {
    case varBoolean: return p.b;
    case varEmpty: return false;
    // Floats are tested without rounding: 0.3 is True here, although ToInteger makes it 0.
    case varSingle: return p.f32 != 0;
    case varDouble:
    case varDate: return p.f64 != 0;
    // The stored integer is zero exactly when the amount is, so no unscaling is needed.
    case varCurrency: return p.i64 != 0;
    case varString:
    case varOleStr: return TextToBoolean(v);
    default: break;
  }
  if (v.IsOrdinal()) return IntegralValue(v, varInt64) != 0;
  ThrowNotConvertible(v, varBoolean);
}

// Answers the amount multiplied by kCurrencyScale, the form the payload stores, and not the plain
// amount.
std::int64_t Variant::ToCurrency() const {
  const Variant& v = Deref();
  const auto& p = v.payload_;
  switch (v.type_) {
    case varCurrency: return p.i64;
    case varSingle: return DoubleToCurrency(p.f32, varSingle);
    case varDouble:
    case varDate: return DoubleToCurrency(p.f64, v.type_);
    case varString:
    case varOleStr: {
      double d = 0;
      if (!TryStrToFloat(TextOf(v), d, DefaultFormatSettings())) ThrowVarCast(v.type_, varCurrency);
      return DoubleToCurrency(d, v.type_);
    }
    default: break;
  }
  if (v.IsOrdinal() || v.type_ == varEmpty || v.type_ == varBoolean) {
    const std::int64_t whole = IntegralValue(v, varInt64);
    // Tested before multiplying, because signed overflow is undefined. At a scale of 10000 the
    // largest whole amount is 922337203685477.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kCurrencyScale;
    if (whole > kLimit || whole < -kLimit) ThrowVarOverflow(v.type_, varCurrency);
    return whole * kCurrencyScale;
  }
  ThrowNotConvertible(v, varCurrency);
}

double Variant::ToDate() const {
  const Variant& v = Deref();
  if (v.type_ == varDate) return v.payload_.f64;
  if (v.type_ == varString || v.type_ == varOleStr) {
    const std::string text = TextOf(v);
    double d = 0;
    // A number first, so that "2" stays day 2 rather than becoming 2 o'clock.
    if (TryStrToFloat(text, d, DefaultFormatSettings())) return d;
    if (TryStrToDateTime(text, d, DefaultFormatSettings())) return d;
    ThrowVarCast(v.type_, varDate);
  }
  if (v.type_ == varNull) ThrowVarCast(varNull, varDate);
  if (v.IsNumeric() || v.type_ == varEmpty || v.type_ == varBoolean) return v.ToDouble();
  ThrowNotConvertible(v, varDate);
}

std::string Variant::ToString() const {
  const Variant& v = Deref();
  const auto& p = v.payload_;
  const FormatSettings& fs = DefaultFormatSettings();
  switch (v.type_) {
    case varString: return std::string(v.AsString());
    case varOleStr: return WideToAnsi(v.AsOleStr());
    case varEmpty: return {};
    case varBoolean: return p.b ? "True" : "False";
    case varSingle: return SingleToStr(p.f32, fs);
    case varDouble: return FloatToStr(p.f64, fs);
    case varCurrency: return CurrToStr(p.i64, fs);
    case varDate: return VariantDateToStr(p.f64, fs);
    default: break;
  }
  if (v.IsOrdinal()) return IntToStr(IntegralValue(v, varInt64));
  // Null ends here as a cast error; VarToStr is the variant of this call that turns Null into ''.
  ThrowNotConvertible(v, varString);
}

std::u16string Variant::ToOleStr() const {
  const Variant& v = Deref();
  // Wide text is copied directly, since a detour through 8-bit text could lose characters that the
  // active code page lacks.
  if (v.type_ == varOleStr) return std::u16string(v.AsOleStr());
  if (v.type_ == varString) return AnsiToWide(v.AsString());
  // Thrown here so that the error names varOleStr as the target; ToString would name varString.
  if (v.type_ == varNull) ThrowVarCast(varNull, varOleStr);
  return AnsiToWide(v.ToString());
}

IDispatch* Variant::ToDispatch() const {
  const Variant& v = Deref();
  // No reference is added for the caller, so the pointer is good only while something else keeps
  // the object alive.
  if (v.type_ == varDispatch) return v.payload_.disp;
  if (v.type_ == varEmpty) return nullptr;
  ThrowNotConvertible(v, varDispatch);
}

namespace {

// `v` (no array, no reference) as a scalar of kind `target`.
Variant ConvertScalar(const Variant& v, VarType target) {
  // The order of these two tests matters: every scalar, Null included, can become Null, but Null
  // can become nothing else, not even Empty.
  if (target == varNull) return Variant::Null();
  if (v.IsNull()) ThrowVarCast(varNull, target);
  switch (target) {
    case varEmpty: return Variant();
    case varShortInt: return Variant::FromShortInt(static_cast<std::int8_t>(IntegralValue(v, target)));
    case varByte: return Variant::FromByte(static_cast<std::uint8_t>(IntegralValue(v, target)));
    case varSmallint: return Variant::FromSmallint(static_cast<std::int16_t>(IntegralValue(v, target)));
    case varWord: return Variant::FromWord(static_cast<std::uint16_t>(IntegralValue(v, target)));
    case varInteger: return Variant::FromInteger(static_cast<std::int32_t>(IntegralValue(v, target)));
    case varLongWord: return Variant::FromLongWord(static_cast<std::uint32_t>(IntegralValue(v, target)));
    case varInt64: return Variant::FromInt64(IntegralValue(v, target));
    case varSingle: {
      const double d = v.ToDouble();
      // Infinities and NaN have a single form and pass. A finite value beyond FLT_MAX, such as
      // 1e39, is an overflow and must not reach the cast.
      if (std::isfinite(d) && std::fabs(d) > FLT_MAX) ThrowVarOverflow(v.Type(), varSingle);
      return Variant::FromSingle(static_cast<float>(d));
    }
    case varDouble: return Variant::FromDouble(v.ToDouble());
    case varCurrency: return Variant::FromCurrency(v.ToCurrency());
    case varDate: return Variant::FromDate(v.ToDate());
    case varBoolean: return Variant(v.ToBoolean());
    case varString: return Variant(v.ToString());
    case varOleStr: return Variant(std::u16string_view(v.ToOleStr()));
    case varDispatch: return Variant::FromDispatch(v.ToDispatch());
    case varUnknown:
      if (v.Type() == varUnknown) return v;
      // An IDispatch is also an IUnknown, so no interface query is needed.
      if (v.Type() == varDispatch) return Variant::FromUnknown(v.AsDispatch());
      if (v.Type() == varEmpty) return Variant::FromUnknown(nullptr);
      ThrowVarCast(v.Type(), varUnknown);
    case varError:
      if (v.IsOrdinal()) return Variant::FromError(static_cast<std::int32_t>(IntegralValue(v, varInteger)));
      ThrowVarCast(v.Type(), varError);
    default: ThrowVarBadType();
  }
}

Variant ConvertArray(const Variant& v, VarType elementType) {
  if (!IsValidArrayElementType(elementType)) ThrowVarBadType();
  // With the element kind already right, the answer is a copy that shares the body.
  if (v.ElementType() == elementType) return v;
  auto* body = new detail::VarArrayBody();
  Variant result = VariantAccess::Array(body);  // owns body from here on
  body->elementType = elementType;
  body->bounds = VariantAccess::ArrayBody(v)->bounds;
  VariantAccess::SetType(result, static_cast<VarType>(varArray | elementType));
  const auto& source = VariantAccess::ArrayBody(v)->elements;
  body->elements.reserve(source.size());
  // An element that cannot be converted throws out of the loop; `result` then frees the partial
  // body and `v` is untouched. For varVariant, ChangeType returns at once, so the elements are
  // copied as they are.
  for (const Variant& e : source) body->elements.push_back(VarAsType(e, elementType));
  return result;
}

}  // namespace

void Variant::ChangeType(VarType target) {
  // varVariant stands for a value of whatever kind, so there is nothing to convert.
  if (target == varVariant) return;
  const Variant& v = Deref();
  if (target & varArray) {
    if (!v.IsArray() || (target & ~(varArray | varTypeMask))) ThrowVarInvalidCast();
    *this = ConvertArray(v, target & varTypeMask);
    return;
  }
  if (target & ~varTypeMask) ThrowVarBadType();
  if (!IsValidBaseType(target)) ThrowVarBadType();
  if (v.IsArray()) ThrowVarInvalidCast();
  if (v.type_ == target) {
    // `v` differs from *this when this Variant is a reference; it then takes a copy of the value.
    // Otherwise the kind already fits and nothing is done.
    if (&v != this) *this = Variant(v);
    return;
  }
  *this = ConvertScalar(v, target);
}

Variant VarAsType(const Variant& value, VarType type) {
  Variant result(value);
  result.ChangeType(type);
  return result;
}

std::string VarToStr(const Variant& value) {
  if (value.Deref().IsNull()) return {};
  return value.ToString();
}

std::string VarTypeName(VarType type) {
  // Indexed by the type code, so the order must stay: entry 3 is varInteger. The null entry marks
  // code 15, which has no name and falls through to the hexadecimal form.
  static constexpr const char* kNames[] = {
      "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date",
      "OleStr", "Dispatch", "Error", "Boolean", "Variant", "Unknown", "Decimal", nullptr,
      "ShortInt", "Byte", "Word", "LongWord", "Int64"};
  // Each flag is stripped and the rest named by a further call, as in "Array of Integer".
  if (type & varArray) return "Array of " + VarTypeName(type & ~varArray);
  if (type & varByRef) return "Ref to " + VarTypeName(type & ~varByRef);
  if (type < std::size(kNames) && kNames[type]) return kNames[type];
  if (type == varString) return "String";
  if (type == varAny) return "Any";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string code = "$";
  // Writes four digits from the highest down, so code 15 comes out as "$000F".
  for (int shift = 12; shift >= 0; shift -= 4) code.push_back(kHex[(type >> shift) & 0xF]);
  return code;
}

}  // namespace kx
