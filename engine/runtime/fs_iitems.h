// Items: the named objects a compiled script is made of. Every variable,
// constant, parameter, routine, type name, registered routine, class and
// class member is a TfsCustomVariable; each kind gives ReadValue and
// WriteValue its own meaning (a variable stores, a routine runs, a property
// calls native code).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/fs_iitemlist.h"
#include "engine/runtime/fs_itypes.h"
#include "platform/variant/variant.h"

namespace kx {

// The value hook of variables (a script's OnGetVarValue): asked on every
// read with the name, the type and the stored value; a result other than
// Null replaces the stored value for that read.
using TfsGetVarValueEvent =
    std::function<Variant(const std::string& name, TfsVarType type, const Variant& oldValue)>;

class TfsCustomVariable : public TfsItemList {
 public:
  TfsCustomVariable(std::string_view name, TfsVarType type, std::string_view typeName);
  ~TfsCustomVariable() override;

  virtual void WriteValue(const Variant& value);
  virtual Variant ReadValue();

  // The type as messages name it ("Integer", "String", a class name ...).
  std::string DisplayTypeName() const;
  // Entries that are parameters without the optional flag, plus entries
  // that are not parameters at all.
  std::size_t RequiredParamCount() const;
  // Entry `i` as an item: the parameters of routines and helpers, the
  // argument expressions of designator parts.
  TfsCustomVariable* Item(std::size_t i) const { return static_cast<TfsCustomVariable*>(Entry(i)); }
  TfsParamItem* Param(std::size_t i) const;

  const std::string& Name() const { return name_; }
  const std::string& UpperName() const { return upperName_; }
  void SetName(std::string_view name);
  TfsVarType Type() const { return type_; }
  void SetType(TfsVarType type) { type_ = type; }
  const std::string& TypeName() const { return typeName_; }
  void SetTypeName(std::string_view name) { typeName_ = name; }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool IsMacro() const { return macro_; }
  void SetMacro(bool value) { macro_ = value; }
  bool NeedResult() const { return needResult_; }
  void SetNeedResult(bool value) { needResult_ = value; }
  std::intptr_t AddedBy() const { return addedBy_; }
  void SetAddedBy(std::intptr_t value) { addedBy_ = value; }
  // Array variable: its array helper; function: its Result; designator:
  // the variable it refers to. Never owned.
  TfsCustomVariable* RefItem() const { return refItem_; }
  void SetRefItem(TfsCustomVariable* item) { refItem_ = item; }
  const std::string& SourcePos() const { return sourcePos_; }
  void SetSourcePos(std::string_view pos) { sourcePos_ = pos; }
  const std::string& SourceUnit() const { return sourceUnit_; }
  void SetSourceUnit(std::string_view unit) { sourceUnit_ = unit; }

  // The stored value itself, bypassing ReadValue/WriteValue: for the
  // engine's own bookkeeping (saving locals, loop counters, arrays used in
  // place).
  Variant& Value() { return value_; }
  const Variant& Value() const { return value_; }
  void SetValue(const Variant& value) { value_ = value; }

  const TfsGetVarValueEvent& OnGetVarValue() const { return onGetVarValue_; }
  void SetOnGetVarValue(TfsGetVarValueEvent hook) { onGetVarValue_ = std::move(hook); }

 protected:
  // The value read through the hook, when one is set.
  Variant HookedValue(const Variant& stored) const;

  Variant value_;

 private:
  std::intptr_t addedBy_ = 0;
  bool macro_ = false;
  bool readOnly_ = false;
  bool needResult_ = true;
  TfsVarType type_;
  TfsCustomVariable* refItem_ = nullptr;
  std::string name_;
  std::string upperName_;
  std::string typeName_;
  std::string sourcePos_;
  std::string sourceUnit_;
  TfsGetVarValueEvent onGetVarValue_;
};

// A variable or constant. Writes convert to the declared kind.
class TfsVariable : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;
};

// A script variable of kind fvtChar or fvtString. Its text is kept as a
// string Variant in the stored value, so reading shares it instead of
// copying characters. Writes store the text form and ignore the read-only
// flag.
class TfsStringVariable : public TfsVariable {
 public:
  TfsStringVariable(std::string_view name, TfsVarType type, std::string_view typeName);
  void WriteValue(const Variant& value) override;
  Variant ReadValue() override;
  std::string_view Text() const {
    return value_.Type() == varString ? value_.AsString() : std::string_view();
  }
  // Stores `text` (already a string Variant) without conversion.
  void SetText(Variant text);
};

// A type name; only its type matters.
class TfsTypeVariable : public TfsCustomVariable {
 public:
  using TfsCustomVariable::TfsCustomVariable;
};

// A parameter. Stores what it is given, without conversion.
class TfsParamItem : public TfsCustomVariable {
 public:
  TfsParamItem(std::string_view name, bool isVar, bool isOptional, std::string_view typeName,
               TfsVarType type);
  const Variant& DefValue() const { return defValue_; }
  void SetDefValue(const Variant& value) { defValue_ = value; }
  bool IsOptional() const { return optional_; }
  void SetOptional(bool value) { optional_ = value; }
  bool IsVarParam() const { return varParam_; }

 private:
  Variant defValue_ = Variant::Null();
  bool optional_;
  bool varParam_;
};

// Converts `value` to the storage form of `type` (32-bit integer, Boolean,
// double or string); other kinds are stored as they are.
Variant ConvertForType(const Variant& value, TfsVarType type);

}  // namespace kx
