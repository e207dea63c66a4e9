// The Variant: the tagged value of every script value, every call-back
// argument and every automation argument.
//
// Layout (16 bytes, pinned by static_asserts in variant.cpp):
//
//   byte  0       2                8                              16
//         +-------+----------------+------------------------------+
//         | kind  | (reserved, 0)  | payload                      |
//         +-------+----------------+------------------------------+
//
//   kind      a VarType (vartypes.h), possibly with varArray / varByRef
//   payload   numbers, Booleans, dates, currency and errors inline;
//             varString / varOleStr: one pointer to a reference-counted,
//               immutable text body (copying a string copies no characters);
//             arrays: one pointer to a reference-counted body, copied on
//               first write, so assignment behaves as the deep copy that the
//               platform makes;
//             varDispatch / varUnknown: the interface, holding one reference;
//             varByRef | varVariant: a borrowed pointer to another Variant.
//
// Empty, Null, numbers and Booleans never touch the heap.
//
// Naming: AsX() asserts that the Variant holds kind X and cannot fail;
// ToX() converts by the platform's rules and throws kx::EVariantError (or a
// subclass, or kx::EConvertError for text that is no number or date) with
// the platform's messages.
#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/variant/vartypes.h"

namespace kx {

class IDispatch;
class IUnknown;

namespace detail {
struct VarStringBody;  // 8-bit text
struct VarOleStrBody;  // UTF-16 text
struct VarArrayBody;
}  // namespace detail

// The longest text a Variant holds, in characters: 1 GiB. Making a longer
// one (concatenating, appending, converting) raises EOutOfMemory "Out of
// memory" before anything is allocated, so a script's runaway s := s + s
// fails as a catchable error instead of exhausting the process.
inline constexpr std::size_t kMaxTextLength = std::size_t{1} << 30;

// Result of Compare(): the platform's relationship of two values.
// NotEqual answers values that have no order (a NaN).
enum class VarCompareResult { Less, Equal, Greater, NotEqual };

class Variant {
 public:
  // --- construction -------------------------------------------------------
  Variant() noexcept : type_(varEmpty) { payload_.i64 = 0; }
  static Variant Null() noexcept;

  Variant(bool value) noexcept;                  // varBoolean
  Variant(int value) noexcept;                   // varInteger
  Variant(long value) noexcept;                  // varInt64
  Variant(long long value) noexcept;             // varInt64
  Variant(unsigned int value) noexcept;          // varLongWord
  Variant(double value) noexcept;                // varDouble
  Variant(float value) noexcept;                 // varSingle
  Variant(const char* text);                     // varString; null is ''
  Variant(std::string_view text);                // varString
  Variant(const std::string& text);              // varString
  Variant(std::u16string_view text);             // varOleStr
  Variant(const char16_t* text);                 // varOleStr; null is ''
  // Any other pointer would silently become a Boolean: use the factories.
  template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
  Variant(T*) = delete;

  static Variant FromSmallint(std::int16_t value) noexcept;
  static Variant FromInteger(std::int32_t value) noexcept;
  static Variant FromInt64(std::int64_t value) noexcept;
  static Variant FromShortInt(std::int8_t value) noexcept;
  static Variant FromByte(std::uint8_t value) noexcept;
  static Variant FromWord(std::uint16_t value) noexcept;
  static Variant FromLongWord(std::uint32_t value) noexcept;
  static Variant FromSingle(float value) noexcept;
  static Variant FromDouble(double value) noexcept;
  // `scaled` is the amount times 10000 (kCurrencyScale): 1.5 is 15000.
  static Variant FromCurrency(std::int64_t scaled) noexcept;
  // Days since 1899-12-30; the fraction is the time of day.
  static Variant FromDate(double days) noexcept;
  static Variant FromBoolean(bool value) noexcept;
  static Variant FromString(std::string_view text);
  static Variant FromOleStr(std::u16string_view text);
  // Takes a new reference (AddRef); null gives a Dispatch Variant holding nil.
  static Variant FromDispatch(IDispatch* object) noexcept;
  static Variant FromUnknown(IUnknown* object) noexcept;
  static Variant FromError(std::int32_t scode) noexcept;
  // varByRef | varVariant: a borrowed reference to `target`, which must
  // outlive it. Reads and conversions see the target's value; SetByRef
  // writes through. Used for by-reference automation arguments.
  static Variant ByRef(Variant* target) noexcept;

  // --- value semantics ----------------------------------------------------
  Variant(const Variant& other) noexcept;
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other) noexcept;
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  void Clear() noexcept;  // back to Empty, releasing what it held
  void Swap(Variant& other) noexcept;

  // --- queries ------------------------------------------------------------
  // The kind code with its varArray / varByRef flags.
  VarType Type() const noexcept { return type_; }
  // Type() without the flags (for arrays: the element kind).
  VarType BaseType() const noexcept { return type_ & varTypeMask; }
  bool IsEmpty() const noexcept { return type_ == varEmpty; }
  bool IsNull() const noexcept { return type_ == varNull; }
  bool IsArray() const noexcept { return (type_ & varArray) != 0; }
  bool IsByRef() const noexcept { return (type_ & varByRef) != 0; }
  bool IsString() const noexcept { return type_ == varString || type_ == varOleStr; }
  bool IsBoolean() const noexcept { return type_ == varBoolean; }
  // varSmallint, varInteger, varShortInt, varByte, varWord, varLongWord, varInt64
  bool IsOrdinal() const noexcept;
  // varSingle, varDouble, varCurrency, varDate
  bool IsFloat() const noexcept;
  // IsOrdinal() or IsFloat()
  bool IsNumeric() const noexcept;
  bool IsDispatch() const noexcept { return type_ == varDispatch; }
  // The Variant a by-reference Variant points to, else *this.
  const Variant& Deref() const noexcept;
  Variant& Deref() noexcept;
  // Whether both hold the very same string or array body (copies of one
  // value that share their storage).
  bool SharesBodyWith(const Variant& other) const noexcept {
    return (IsArray() || type_ == varString || type_ == varOleStr) && type_ == other.type_ &&
           payload_.i64 == other.payload_.i64;
  }

  // --- kind-asserting accessors (cannot fail; wrong kind is a bug) ---------
  bool AsBoolean() const noexcept;
  std::int16_t AsSmallint() const noexcept;
  std::int32_t AsInteger() const noexcept;
  std::int64_t AsInt64() const noexcept;
  std::int8_t AsShortInt() const noexcept;
  std::uint8_t AsByte() const noexcept;
  std::uint16_t AsWord() const noexcept;
  std::uint32_t AsLongWord() const noexcept;
  float AsSingle() const noexcept;
  double AsDouble() const noexcept;
  std::int64_t AsCurrency() const noexcept;  // scaled by 10000
  double AsDate() const noexcept;
  std::int32_t AsError() const noexcept;
  std::string_view AsString() const noexcept;      // varString; valid while the Variant lives
  std::u16string_view AsOleStr() const noexcept;   // varOleStr; valid while the Variant lives
  IDispatch* AsDispatch() const noexcept;          // borrowed
  IUnknown* AsUnknown() const noexcept;            // borrowed

  // --- conversions (the platform's rules; may throw) -----------------------
  // Empty gives 0 / '' / False / nil; Null raises the conversion error;
  // text is parsed (spaces around, "$FF" hex, the decimal separator of the
  // locale settings); Booleans are -1 / 0 as numbers and "True" / "False"
  // as text; floats round to integers (banker's rounding) with a range
  // check; dates and times go through the locale settings.
  std::int32_t ToInteger() const;
  std::int64_t ToInt64() const;
  double ToDouble() const;
  bool ToBoolean() const;
  std::int64_t ToCurrency() const;  // scaled by 10000
  // Text reads as a number of days, else as a date and/or time.
  double ToDate() const;
  std::string ToString() const;      // 8-bit text in the ANSI code page
  std::u16string ToOleStr() const;
  // Empty gives nullptr, a Dispatch Variant its object (borrowed, no
  // AddRef); every other kind raises the conversion error.
  IDispatch* ToDispatch() const;

  // Converts this Variant in place to `type` (a base kind, or varArray |
  // kind for arrays, or varVariant meaning "keep"); throws as the ToX.
  void ChangeType(VarType type);

  // --- appending text in place ----------------------------------------------
  // *this becomes its text followed by `text`. A string whose characters
  // no other Variant shares grows in place, with room doubling so that
  // repeated appends cost amortised linear time; a shared one is copied
  // once and the other holders keep the old text. `text` may view this
  // Variant's own characters. Empty counts as ''; any other kind is first
  // converted with ToString() / ToOleStr() and throws as they do. Views of
  // the old text (AsString) are invalid afterwards, as after an assignment.
  // A by-reference Variant appends to its target.
  void AppendString(std::string_view text);
  void AppendOleStr(std::u16string_view text);

  // --- arrays ---------------------------------------------------------------
  // One (low, high) pair per dimension; at least one dimension, high >=
  // low - 1 in each. `elementType` is a base kind or varVariant; elements
  // start as Empty for varVariant, otherwise as the kind's zero value.
  // Bad bounds, no dimension, an element kind that arrays cannot have or
  // more than 2^26 elements raise EVariantArrayCreateError ("Variant array
  // cannot be created").
  static Variant CreateArray(std::span<const std::pair<std::int32_t, std::int32_t>> bounds,
                             VarType elementType);
  static Variant CreateArray(std::initializer_list<std::pair<std::int32_t, std::int32_t>> bounds,
                             VarType elementType);
  // A one-dimensional array of Variants with bounds 0 .. size-1.
  static Variant ArrayOf(std::span<const Variant> elements);
  static Variant ArrayOf(std::initializer_list<Variant> elements);

  // The array operations below raise EVariantInvalidArgError ("Invalid
  // argument") when this is not an array; dimension numbers outside
  // 1..DimCount() raise EVariantBadIndexError ("Variant array bounds
  // error"). A by-reference Variant works on its target.
  int DimCount() const;
  std::int32_t LowBound(int dim) const;   // dim from 1
  std::int32_t HighBound(int dim) const;  // dim from 1
  std::size_t ElementCount() const;       // all dimensions together
  VarType ElementType() const;            // varVariant or the element kind

  // One index per dimension; an index outside its bounds or a wrong number of
  // indices raises EVariantBadIndexError. GetElement copies the element;
  // SetElement converts `value` to the element kind first (varVariant
  // arrays store it as it is).
  Variant GetElement(std::span<const std::int32_t> indices) const;
  Variant GetElement(std::initializer_list<std::int32_t> indices) const;
  void SetElement(std::span<const std::int32_t> indices, const Variant& value);
  void SetElement(std::initializer_list<std::int32_t> indices, const Variant& value);
  // The element itself, for reading and writing in place. The reference
  // stays valid until this Variant is changed, copied from, assigned or
  // redimensioned. For arrays of a fixed element kind store only values of
  // that kind (SetElement converts for you).
  Variant& ElementRef(std::span<const std::int32_t> indices);
  Variant& ElementRef(std::initializer_list<std::int32_t> indices);
  // For interpreters, one call per element access: the element at
  // `indices` when this is an array with exactly that many dimensions,
  // else null (the caller then takes its general way). An index outside
  // its bounds raises EVariantBadIndexError as GetElement does. The
  // pointer stays valid as ElementRef's reference does.
  const Variant* FindElement(std::span<const std::int32_t> indices) const;
  // Stores `value` at `indices` as SetElement does (converted to the
  // element kind, the body copied first when shared); false, changing
  // nothing, when this is no array with that many dimensions.
  bool StoreElement(std::span<const std::int32_t> indices, const Variant& value);
  // The same for one index, the common case: inline for a one-dimensional
  // array of Variants that this Variant holds itself.
  const Variant* FindElement(std::int32_t index) const;
  bool StoreElement(std::int32_t index, const Variant& value);
  // Changes the high bound of the last dimension, keeping the elements that
  // stay inside; new elements start as in CreateArray. A high bound below
  // low - 1 raises the bounds error.
  void Redim(std::int32_t newHigh);

  // --- by-reference Variants -------------------------------------------------
  // Stores `value` into the Variant a ByRef Variant points to; on any other
  // Variant it is a plain assignment.
  void SetByRef(const Variant& value);

 private:
  friend struct VariantAccess;  // internal helpers in variant/*.cpp

  VarType type_;
  std::uint16_t reserved_[3] = {0, 0, 0};
  union Payload {
    std::int64_t i64;
    std::uint64_t u64;
    std::int32_t i32;
    std::uint32_t u32;
    std::int16_t i16;
    std::uint16_t u16;
    std::int8_t i8;
    std::uint8_t u8;
    bool b;
    float f32;
    double f64;
    detail::VarStringBody* str;
    detail::VarOleStrBody* ole;
    detail::VarArrayBody* arr;
    IDispatch* disp;
    IUnknown* unk;
    Variant* ref;
  } payload_;

  // Kinds whose payload is a reference that copies must count.
  static constexpr bool CountsReferences(VarType type) noexcept {
    // Copies and destruction of numbers and Booleans sit on the engine's
    // hot path: Empty, Null, 32-bit integers and doubles are answered by
    // one compare, Booleans by two, the other plain kinds by a bit test.
    if (type < varOleStr || type == varBoolean) return false;
    constexpr std::uint32_t kCounted = (1u << varOleStr) | (1u << varDispatch) | (1u << varUnknown);
    if (type < 32) return ((kCounted >> type) & 1u) != 0;
    return type == varString || (type & varArray) != 0;
  }
  void ReleasePayload() noexcept;
  void RetainPayload() noexcept;
  // The one-index element of a one-dimensional array of Variants, when
  // this Variant holds one itself (no reference) and `index` is inside
  // its bounds; else null, and the general way decides.
  Variant* PlainElement(std::int32_t index) const noexcept;
  const Variant* FindElementGeneral(std::int32_t index) const;
  bool StoreElementGeneral(std::int32_t index, const Variant& value);
};

namespace detail {

struct ArrayBound {
  std::int32_t low;
  std::int32_t count;
};

// A Variant array. Elements are stored with the first index varying
// fastest, so changing the last dimension's extent only appends or drops
// elements at the end. Shared between copies and copied before a write.
// Declared here, not with the other bodies, so that interpreters reach an
// element of a one-dimensional array without a call.
struct VarArrayBody {
  std::atomic<std::uint32_t> refs{1};
  VarType elementType = varVariant;
  std::vector<ArrayBound> bounds;
  std::vector<Variant> elements;
};

}  // namespace detail

// --- whole-Variant conversion and names --------------------------------------

// `value` converted to `type` (see Variant::ChangeType).
Variant VarAsType(const Variant& value, VarType type);
// The text form of any Variant, with Null giving the empty string.
std::string VarToStr(const Variant& value);
// The platform's name of a kind, as used in the conversion message
// ("Could not convert variant of type (Null) into type (Integer)"):
// "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency",
// "Date", "OleStr", "Dispatch", "Error", "Boolean", "Variant", "Unknown",
// "ShortInt", "Byte", "Word", "LongWord", "Int64", "String"; arrays are
// "Array of " + the element kind's name; unknown codes are "Unknown".
std::string VarTypeName(VarType type);

// --- operators -----------------------------------------------------------
// Mixed kinds follow the platform's rules:
//   * a Null operand gives Null (arithmetic, logic and shifts);
//   * Empty counts as Integer 0 (False against a Boolean, '' added to a
//     string);
//   * Smallint, ShortInt, Byte, Word, Integer and Boolean (-1 / 0) compute
//     as Integer, LongWord and Int64 as Int64; a result that does not fit
//     promotes (Integer -> Int64 -> Double);
//   * a float makes the result Double, Currency makes it Currency, a Date
//     makes + and - Date (Date - Date is Double), * and / Double;
//   * string + string concatenates (OleStr when either is one); a string
//     against a number is read as a Double (as Currency or Date against
//     those), and text that is no number raises EVariantTypeCastError;
//   * "/" divides as floating point (Currency stays Currency); IntDiv, Mod,
//     Shl, Shr and the bitwise And/Or/Xor/Not round both to integers;
//   * division by zero raises EDivByZero ("Division by zero") for IntDiv
//     and Mod, EZeroDivide ("Floating point division by zero") for "/",
//     and 0 / 0 EInvalidOp ("Invalid floating point operation");
//   * And, Or, Xor, Not are logical when an operand is a Boolean and the
//     other a Boolean, a string or Empty, bitwise otherwise;
//   * arrays, interfaces and errors raise EVariantInvalidOpError
//     ("Invalid variant operation").
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);  // Negate
Variant IntDiv(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);
Variant And(const Variant& a, const Variant& b);
Variant Or(const Variant& a, const Variant& b);
Variant Xor(const Variant& a, const Variant& b);
Variant Not(const Variant& a);
Variant Shl(const Variant& a, const Variant& b);
Variant Shr(const Variant& a, const Variant& b);
Variant Negate(const Variant& a);
// Concatenation of the text forms of both ("STRCAT"): never adds numbers.
Variant Concat(const Variant& a, const Variant& b);

// --- comparison --------------------------------------------------------------
// Numbers compare by value across kinds; two strings compare by character
// code (case-sensitive); a string against a number is read as a number
// (text that is none raises EVariantTypeCastError), against a Date as a
// date, against a Boolean the Boolean's text ("True") is compared; Boolean
// against Boolean orders False before True, against a number as -1 / 0.
// Empty and Null sort before every other value, Empty before Null: each
// equals only itself, so Null = 1 is false, Null < 1 true, Null = Null
// true. Arrays and interfaces raise EVariantInvalidOpError.
VarCompareResult Compare(const Variant& a, const Variant& b);
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

// "Null", "Integer 5", "String 'x'" ...: for test failure messages and logs.
std::string DebugString(const Variant& value);
std::ostream& operator<<(std::ostream& out, const Variant& value);

// --- inline members --------------------------------------------------------
// Copies, destruction and the number accessors sit on the script engine's
// hot path, so they are defined here where the compiler can inline them.

inline Variant Variant::Null() noexcept {
  Variant v;
  v.type_ = varNull;
  return v;
}
inline Variant::Variant(bool value) noexcept : type_(varBoolean) {
  payload_.i64 = 0;
  payload_.b = value;
}
inline Variant Variant::FromBoolean(bool value) noexcept { return Variant(value); }
inline Variant::Variant(int value) noexcept : type_(varInteger) { payload_.i64 = value; }
inline Variant::Variant(double value) noexcept : type_(varDouble) { payload_.f64 = value; }
inline Variant Variant::FromInteger(std::int32_t value) noexcept { return Variant(static_cast<int>(value)); }
inline Variant Variant::FromInt64(std::int64_t value) noexcept {
  Variant v;
  v.type_ = varInt64;
  v.payload_.i64 = value;
  return v;
}
inline Variant Variant::FromDouble(double value) noexcept { return Variant(value); }

// The reserved words are copied along with the kind (they are always 0),
// so that a copy moves two 8-byte words.
inline Variant::Variant(const Variant& other) noexcept
    : type_(other.type_), reserved_{other.reserved_[0], other.reserved_[1], other.reserved_[2]},
      payload_(other.payload_) {
  if (CountsReferences(type_)) RetainPayload();
}
inline Variant::Variant(Variant&& other) noexcept
    : type_(other.type_), reserved_{other.reserved_[0], other.reserved_[1], other.reserved_[2]},
      payload_(other.payload_) {
  other.type_ = varEmpty;
  other.payload_.i64 = 0;
}
inline Variant& Variant::operator=(const Variant& other) noexcept {
  // Numbers over numbers: nothing to count or release.
  if (!CountsReferences(type_) && !CountsReferences(other.type_)) {
    type_ = other.type_;
    reserved_[0] = other.reserved_[0];
    reserved_[1] = other.reserved_[1];
    reserved_[2] = other.reserved_[2];
    payload_ = other.payload_;
    return *this;
  }
  Variant(other).Swap(*this);
  return *this;
}
inline Variant& Variant::operator=(Variant&& other) noexcept {
  if (!CountsReferences(type_)) {
    // Taken before `other` is emptied, so that a move into itself keeps
    // the value.
    const VarType type = other.type_;
    const Payload payload = other.payload_;
    other.type_ = varEmpty;
    other.payload_.i64 = 0;
    type_ = type;
    payload_ = payload;
    return *this;
  }
  Variant(std::move(other)).Swap(*this);
  return *this;
}
inline Variant::~Variant() {
  if (CountsReferences(type_)) ReleasePayload();
}
inline void Variant::Clear() noexcept {
  if (CountsReferences(type_)) ReleasePayload();
  type_ = varEmpty;
  payload_.i64 = 0;
}
inline void Variant::Swap(Variant& other) noexcept {
  std::swap(type_, other.type_);
  std::swap(payload_, other.payload_);
}

inline const Variant& Variant::Deref() const noexcept {
  return (type_ == (varByRef | varVariant) && payload_.ref) ? *payload_.ref : *this;
}
inline Variant& Variant::Deref() noexcept {
  return (type_ == (varByRef | varVariant) && payload_.ref) ? *payload_.ref : *this;
}

inline bool Variant::AsBoolean() const noexcept {
  assert(type_ == varBoolean);
  return payload_.b;
}
inline std::int32_t Variant::AsInteger() const noexcept {
  assert(type_ == varInteger);
  return payload_.i32;
}
inline std::int64_t Variant::AsInt64() const noexcept {
  assert(type_ == varInt64);
  return payload_.i64;
}
inline double Variant::AsDouble() const noexcept {
  assert(type_ == varDouble);
  return payload_.f64;
}

inline Variant* Variant::PlainElement(std::int32_t index) const noexcept {
  if (type_ != (varArray | varVariant)) return nullptr;
  detail::VarArrayBody& body = *payload_.arr;
  if (body.bounds.size() != 1) return nullptr;
  const auto i = static_cast<std::uint64_t>(static_cast<std::int64_t>(index) - body.bounds[0].low);
  if (i >= static_cast<std::uint64_t>(body.bounds[0].count)) return nullptr;
  return &body.elements[static_cast<std::size_t>(i)];
}
inline const Variant* Variant::FindElement(std::int32_t index) const {
  if (const Variant* element = PlainElement(index)) return element;
  return FindElementGeneral(index);
}
inline bool Variant::StoreElement(std::int32_t index, const Variant& value) {
  // In place only while no other Variant shares the body, and for a value
  // that is no reference (which is stored as what it refers to). The
  // value may be an element of this very array: assignment copies first.
  if (value.type_ != (varByRef | varVariant)) {
    if (Variant* element = PlainElement(index)) {
      if (payload_.arr->refs.load(std::memory_order_acquire) == 1) {
        *element = value;
        return true;
      }
    }
  }
  return StoreElementGeneral(index, value);
}

}  // namespace kx
