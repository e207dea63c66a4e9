/*
 * Builds the common state of script items and defines how values pass in and out of them. The base
 * class stores a written value unchanged, while the variable classes convert it on the way in and
 * let a hook replace it on the way out. Name, unit, tag and hook sit in a side block made on first
 * need, so the getters fall back to shared empty objects when there is none. Reads and writes are
 * virtual, whereas SetValue and Value() reach the stored value with no conversion, hook or
 * read-only test.
 */
#include "engine/runtime/fs_iitems.h"

#include "engine/runtime/fs_iitemlist_pool.h"
#include "engine/runtime/fs_iname.h"
#include "platform/text/ansi.h"

namespace kx {

TfsCustomVariable::TfsCustomVariable(std::string_view name, TfsVarType type,
                                     std::string_view typeName)
    : type_(type), value_(Variant::Null()) {
  // Most items the compiler makes (operands, designators) have neither a
  // name nor a type name: those skip the string work.
  if (!name.empty()) SetName(name);
  if (!typeName.empty()) typeName_.Assign(typeName);
}

TfsCustomVariable::~TfsCustomVariable() = default;

// Name(), UpperName() and SourceUnit() return references, so the fallback must outlive the call; a
// local string would leave them dangling.
const std::string& TfsCustomVariable::NoText() {
  static const std::string empty;
  return empty;
}

const TfsGetVarValueEvent& TfsCustomVariable::NoHook() {
  static const TfsGetVarValueEvent none;
  return none;
}

void* TfsCustomVariable::Details::operator new(std::size_t size) { return fs_pool::Allocate(size); }

// The size picks the pool's free list, so it must be the one the block was allocated with.
void TfsCustomVariable::Details::operator delete(void* block, std::size_t size) noexcept {
  fs_pool::Free(block, size);
}

TfsCustomVariable::Details& TfsCustomVariable::Detail() {
  if (!details_) details_ = std::make_unique<Details>();
  return *details_;
}

void TfsCustomVariable::SetName(std::string_view name) {
  // Setting nothing on an item without details allocates nothing. Once details exist the call goes
  // on, so that an empty name clears the old one; the setters below follow the same rule.
  if (name.empty() && !details_) return;
  Details& d = Detail();
  d.name = name;
  d.upperName = NameKey(name);
}

void TfsCustomVariable::SetSourceUnit(std::string_view unit) {
  if (unit.empty() && !details_) return;
  Detail().sourceUnit = unit;
}

void TfsCustomVariable::SetAddedBy(std::intptr_t value) {
  if (value == 0 && !details_) return;
  Detail().addedBy = value;
}

void TfsCustomVariable::SetOnGetVarValue(TfsGetVarValueEvent hook) {
  if (!hook && !details_) return;
  Detail().onGetVarValue = std::move(hook);
}

void TfsCustomVariable::WriteValue(const Variant& value) {
  if (!readOnly_) value_ = value;
}

Variant TfsCustomVariable::ReadValue() { return value_; }

std::string TfsCustomVariable::DisplayTypeName() const {
  switch (type_) {
    case fvtInt: return "Integer";
    case fvtBool: return "Boolean";
    case fvtFloat: return "Extended";
    case fvtChar: return "Char";
    case fvtString: return "String";
    case fvtArray: return "Array";
    case fvtClass:
    case fvtEnum: return std::string(typeName_.View());
    default: return "Variant";
  }
}

TfsParamItem* TfsCustomVariable::Param(std::size_t i) const {
  return ObjectCast<TfsParamItem>(Entry(i));
}

std::size_t TfsCustomVariable::RequiredParamCount() const {
  std::size_t required = 0;
  for (std::size_t i = 0; i < Count(); ++i) {
    const TfsParamItem* p = Param(i);
    if (!p || !p->IsOptional()) ++required;
  }
  return required;
}

// Needs details_ and a hook, so callers test HasGetVarValueHook() first. The stored value stays as
// it was, and a hook cannot turn a read into Null, since Null means keep the stored value.
Variant TfsCustomVariable::HookedValue(const Variant& stored) const {
  Variant hooked = details_->onGetVarValue(details_->name, type_, stored);
  return hooked.IsNull() ? stored : hooked;
}

Variant ConvertForType(const Variant& value, TfsVarType type) {
  switch (type) {
    case fvtInt:
      if (value.Type() == varInteger) return value;
      // A 64-bit 2147483647 still fits and is narrowed here; 2147483648 does not and falls through
      // to ToInteger.
      if (value.Type() == varInt64 && value.AsInt64() >= INT32_MIN && value.AsInt64() <= INT32_MAX) {
        return Variant::FromInteger(static_cast<std::int32_t>(value.AsInt64()));
      }
      return Variant(value.ToInteger());
    case fvtBool:
      return value.Type() == varBoolean ? value : Variant(value.ToBoolean());
    case fvtFloat:
      return value.Type() == varDouble ? value : Variant(value.ToDouble());
    case fvtString:
      return value.Type() == varString ? value : Variant(value.ToString());
    default:
      return value;
  }
}

void TfsVariable::WriteValue(const Variant& value) {
  // A write to a read-only variable is dropped without an error.
  if (IsReadOnly()) return;
  // Repeats the fvtInt rules of ConvertForType, so a change to one must be made in both.
  if (Type() == fvtInt) {
    // The common cases, without a copy through ConvertForType.
    if (value.Type() == varInteger) {
      value_ = value;
      return;
    }
    if (value.Type() == varInt64 && value.AsInt64() >= INT32_MIN && value.AsInt64() <= INT32_MAX) {
      value_ = Variant::FromInteger(static_cast<std::int32_t>(value.AsInt64()));
      return;
    }
  }
  value_ = ConvertForType(value, Type());
}

Variant TfsVariable::ReadValue() {
  if (HasGetVarValueHook()) return HookedValue(value_);
  return value_;
}

TfsStringVariable::TfsStringVariable(std::string_view name, TfsVarType type,
                                     std::string_view typeName)
    : TfsVariable(name, type, typeName) {
  // Replaces the base constructor's Null, so an unwritten variable reads as an empty string.
  value_ = Variant(std::string_view());
}

void TfsStringVariable::WriteValue(const Variant& value) {
  if (value.Type() == varString) {
    value_ = value;
  } else {
    value_ = Variant(VarToStr(value));
  }
}

Variant TfsStringVariable::ReadValue() {
  if (HasGetVarValueHook()) return HookedValue(value_);
  return value_;
}

// Skips the type test of WriteValue: with a non-string Variant, Text() would return an empty view.
void TfsStringVariable::SetText(Variant text) { value_ = std::move(text); }

TfsParamItem::TfsParamItem(std::string_view name, bool isVar, bool isOptional,
                           std::string_view typeName, TfsVarType type)
    : TfsCustomVariable(name, type, typeName), optional_(isOptional), varParam_(isVar) {}

}  // namespace kx
