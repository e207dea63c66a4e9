// The Variant's storage: construction, copying, release and the
// kind-asserting accessors.
#include "platform/variant/variant.h"

#include <cassert>
#include <cstring>
#include <type_traits>

#include "platform/com/unknown.h"
#include "platform/variant/var_internal.h"

namespace kx {

// The assignments, moves and Swap in the header rely on the payload union filling one 8-byte word,
// so a wider member would break the layout. The move constructor has to stay noexcept because
// std::vector, which holds array elements, falls back to copying when it grows if moving might
// throw.
static_assert(sizeof(Variant) == 16, "a Variant is a kind word and an 8-byte payload");
static_assert(alignof(Variant) == 8);
static_assert(std::is_nothrow_move_constructible_v<Variant>);

namespace {

using detail::VarOleStrBody;
using detail::VarStringBody;

// Empty text is stored as a null body and allocates nothing, so code that reads or retains a text
// payload must allow for null.
VarStringBody* MakeString(std::string_view text) {
  return text.empty() ? nullptr : VarStringBody::Make<VarStringBody>(text);
}
VarOleStrBody* MakeOleStr(std::u16string_view text) {
  return text.empty() ? nullptr : VarOleStrBody::Make<VarOleStrBody>(text);
}

// fetch_sub returns the count before the decrement: with two holders the first call sees 2 and
// leaves the body alone, the second sees 1 and deletes it. The acquire-release order makes the
// other holders' earlier accesses finish before the delete. Destroying the elements releases their
// own payloads in turn, nested arrays included.
void ReleaseArray(detail::VarArrayBody* body) noexcept {
  if (body && body->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete body;
}

}  // namespace

// --- construction ------------------------------------------------------------

Variant::Variant(long value) noexcept : type_(varInt64) { payload_.i64 = value; }
Variant::Variant(long long value) noexcept : type_(varInt64) { payload_.i64 = value; }
Variant::Variant(unsigned int value) noexcept : type_(varLongWord) { payload_.u64 = value; }
Variant::Variant(float value) noexcept : type_(varSingle) {
  // The float covers only four of the eight payload bytes, so the whole word is zeroed first; in
  // the opposite order the zero would wipe out the value.
  payload_.i64 = 0;
  payload_.f32 = value;
}
// A string_view cannot be built from a null pointer, hence the substitution. The length is found
// by the terminator, so text with embedded zero characters needs the string_view constructor.
Variant::Variant(const char* text) : Variant(std::string_view(text ? text : "")) {}
Variant::Variant(std::string_view text) : type_(varString) { payload_.str = MakeString(text); }
Variant::Variant(const std::string& text) : Variant(std::string_view(text)) {}
Variant::Variant(std::u16string_view text) : type_(varOleStr) { payload_.ole = MakeOleStr(text); }
Variant::Variant(const char16_t* text) : Variant(std::u16string_view(text ? text : u"")) {}

Variant Variant::FromSmallint(std::int16_t value) noexcept {
  return VariantAccess::Raw(varSmallint, value);
}
Variant Variant::FromShortInt(std::int8_t value) noexcept { return VariantAccess::Raw(varShortInt, value); }
Variant Variant::FromByte(std::uint8_t value) noexcept { return VariantAccess::Raw(varByte, value); }
Variant Variant::FromWord(std::uint16_t value) noexcept { return VariantAccess::Raw(varWord, value); }
Variant Variant::FromLongWord(std::uint32_t value) noexcept { return VariantAccess::Raw(varLongWord, value); }
Variant Variant::FromSingle(float value) noexcept { return Variant(value); }
Variant Variant::FromCurrency(std::int64_t scaled) noexcept { return VariantAccess::Raw(varCurrency, scaled); }
Variant Variant::FromDate(double days) noexcept {
  Variant v(days);
  // Dates share the f64 payload with doubles, so changing the kind is enough: 1.5 stays 1.5 but
  // now means noon on 1899-12-31.
  v.type_ = varDate;
  return v;
}
Variant Variant::FromString(std::string_view text) { return Variant(text); }
Variant Variant::FromOleStr(std::u16string_view text) { return Variant(text); }
Variant Variant::FromDispatch(IDispatch* object) noexcept {
  Variant v = VariantAccess::Raw(varDispatch);
  v.payload_.disp = object;
  // This reference is the one ReleasePayload gives back. Returning v moves or elides it, so the
  // count rises by exactly one.
  if (object) object->AddRef();
  return v;
}
Variant Variant::FromUnknown(IUnknown* object) noexcept {
  Variant v = VariantAccess::Raw(varUnknown);
  v.payload_.unk = object;
  if (object) object->AddRef();
  return v;
}
Variant Variant::FromError(std::int32_t scode) noexcept { return VariantAccess::Raw(varError, scode); }
Variant Variant::ByRef(Variant* target) noexcept {
  // CountsReferences is false for this kind, so copies duplicate the bare pointer and destruction
  // leaves the target alone.
  Variant v = VariantAccess::Raw(varByRef | varVariant);
  v.payload_.ref = target;
  return v;
}

// --- value semantics ---------------------------------------------------------

void Variant::RetainPayload() noexcept {
  // The array flag is tested first because type_ also carries the element kind, and the combined
  // code would match no case below.
  if (type_ & varArray) {
    // Relaxed order is enough: the Variant being copied already holds a reference, so the body
    // cannot disappear meanwhile.
    payload_.arr->refs.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  switch (type_) {
    case varString:
      if (payload_.str) payload_.str->Retain();
      break;
    case varOleStr:
      if (payload_.ole) payload_.ole->Retain();
      break;
    case varDispatch:
      if (payload_.disp) payload_.disp->AddRef();
      break;
    case varUnknown:
      if (payload_.unk) payload_.unk->AddRef();
      break;
    default:
      break;
  }
}

// Gives up the reference but leaves type_ and payload_ as they were. The caller must overwrite
// them, as Clear does, or be the destructor; a second call would drop a reference belonging to
// another holder.
void Variant::ReleasePayload() noexcept {
  if (type_ & varArray) {
    ReleaseArray(payload_.arr);
    return;
  }
  switch (type_) {
    case varString:
      VarStringBody::Release(payload_.str);
      break;
    case varOleStr:
      VarOleStrBody::Release(payload_.ole);
      break;
    case varDispatch:
      if (payload_.disp) payload_.disp->Release();
      break;
    case varUnknown:
      if (payload_.unk) payload_.unk->Release();
      break;
    default:
      break;
  }
}

// --- queries -------------------------------------------------------------------

bool Variant::IsOrdinal() const noexcept {
  // Compares the whole kind word, flags included, so an array of Integers is not ordinal.
  switch (type_) {
    case varSmallint: case varInteger: case varShortInt: case varByte:
    case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

bool Variant::IsFloat() const noexcept {
  // Currency counts as a float here although its payload is a scaled integer, so a true answer
  // does not mean f64 may be read.
  return type_ == varSingle || type_ == varDouble || type_ == varCurrency || type_ == varDate;
}

bool Variant::IsNumeric() const noexcept { return IsOrdinal() || IsFloat(); }


void Variant::SetByRef(const Variant& value) {
  // Follows one level only: a target that is itself by-reference is overwritten, not written
  // through. With a null target this Variant takes the value itself.
  if (type_ == (varByRef | varVariant) && payload_.ref) {
    *payload_.ref = value;
  } else {
    *this = value;
  }
}

// --- accessors -------------------------------------------------------------------

std::int16_t Variant::AsSmallint() const noexcept { assert(type_ == varSmallint); return payload_.i16; }
// With NDEBUG defined the assert disappears and a wrong kind yields whatever bytes share the
// union, so check the kind beforehand. By-reference Variants are not followed; call Deref() first.
std::int8_t Variant::AsShortInt() const noexcept { assert(type_ == varShortInt); return payload_.i8; }
std::uint8_t Variant::AsByte() const noexcept { assert(type_ == varByte); return payload_.u8; }
std::uint16_t Variant::AsWord() const noexcept { assert(type_ == varWord); return payload_.u16; }
std::uint32_t Variant::AsLongWord() const noexcept { assert(type_ == varLongWord); return payload_.u32; }
float Variant::AsSingle() const noexcept { assert(type_ == varSingle); return payload_.f32; }
std::int64_t Variant::AsCurrency() const noexcept { assert(type_ == varCurrency); return payload_.i64; }
double Variant::AsDate() const noexcept { assert(type_ == varDate); return payload_.f64; }
std::int32_t Variant::AsError() const noexcept { assert(type_ == varError); return payload_.i32; }
std::string_view Variant::AsString() const noexcept {
  assert(type_ == varString);
  // For the null body of empty text the view's data() is null as well, so use its size instead of
  // expecting a terminator.
  return payload_.str ? payload_.str->View() : std::string_view();
}
std::u16string_view Variant::AsOleStr() const noexcept {
  assert(type_ == varOleStr);
  return payload_.ole ? payload_.ole->View() : std::u16string_view();
}
IDispatch* Variant::AsDispatch() const noexcept { assert(type_ == varDispatch); return payload_.disp; }
IUnknown* Variant::AsUnknown() const noexcept { assert(type_ == varUnknown); return payload_.unk; }

// --- kind tables ---------------------------------------------------------------------

bool IsValidBaseType(VarType type) noexcept {
  // Valid codes form two ranges plus varString on its own; codes between varUnknown and
  // varShortInt are refused. Pass a code without flags, as BaseType() returns.
  return (type <= varUnknown) || (type >= varShortInt && type <= varInt64) || type == varString;
}

bool IsValidArrayElementType(VarType type) noexcept {
  // Empty and Null have no value to store, so they cannot be a fixed element kind; an array of
  // varVariant can still hold them in single elements.
  return IsValidBaseType(type) && type != varEmpty && type != varNull;
}

}  // namespace kx
