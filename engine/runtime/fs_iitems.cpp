#include "engine/runtime/fs_iitems.h"

#include "engine/runtime/fs_iname.h"
#include "platform/text/ansi.h"

namespace kx {

TfsCustomVariable::TfsCustomVariable(std::string_view name, TfsVarType type,
                                     std::string_view typeName)
    : value_(Variant::Null()), type_(type) {
  // Most items the compiler makes (operands, designators) have neither a
  // name nor a type name: those skip the string work.
  if (!name.empty()) {
    name_.assign(name);
    upperName_ = NameKey(name);
  }
  if (!typeName.empty()) typeName_.assign(typeName);
}

TfsCustomVariable::~TfsCustomVariable() = default;

void TfsCustomVariable::SetName(std::string_view name) {
  name_ = name;
  upperName_ = NameKey(name);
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
    case fvtEnum: return typeName_;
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

Variant TfsCustomVariable::HookedValue(const Variant& stored) const {
  Variant hooked = onGetVarValue_(name_, type_, stored);
  return hooked.IsNull() ? stored : hooked;
}

Variant ConvertForType(const Variant& value, TfsVarType type) {
  switch (type) {
    case fvtInt:
      if (value.Type() == varInteger) return value;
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
  if (IsReadOnly()) return;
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
  if (OnGetVarValue()) return HookedValue(value_);
  return value_;
}

TfsStringVariable::TfsStringVariable(std::string_view name, TfsVarType type,
                                     std::string_view typeName)
    : TfsVariable(name, type, typeName) {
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
  if (OnGetVarValue()) return HookedValue(value_);
  return value_;
}

void TfsStringVariable::SetText(Variant text) { value_ = std::move(text); }

TfsParamItem::TfsParamItem(std::string_view name, bool isVar, bool isOptional,
                           std::string_view typeName, TfsVarType type)
    : TfsCustomVariable(name, type, typeName), optional_(isOptional), varParam_(isVar) {}

}  // namespace kx
