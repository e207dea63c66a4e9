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
#include "engine/runtime/fs_ipackedpos.h"
#include "engine/runtime/fs_ishorttext.h"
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

  const std::string& Name() const { return details_ ? details_->name : NoText(); }
  const std::string& UpperName() const { return details_ ? details_->upperName : NoText(); }
  void SetName(std::string_view name);
  TfsVarType Type() const { return type_; }
  void SetType(TfsVarType type) { type_ = type; }
  std::string_view TypeName() const { return typeName_.View(); }
  void SetTypeName(std::string_view name) { typeName_.Assign(name); }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }
  bool IsMacro() const { return macro_; }
  void SetMacro(bool value) { macro_ = value; }
  bool NeedResult() const { return needResult_; }
  void SetNeedResult(bool value) { needResult_ = value; }
  std::intptr_t AddedBy() const { return details_ ? details_->addedBy : 0; }
  void SetAddedBy(std::intptr_t value);
  // Array variable: its array helper; function: its Result; designator:
  // the variable it refers to. Never owned.
  TfsCustomVariable* RefItem() const { return refItem_; }
  void SetRefItem(TfsCustomVariable* item) { refItem_ = item; }
  std::string SourcePos() const { return sourcePos_.Text(); }
  void SetSourcePos(std::string_view pos) { sourcePos_.Assign(pos); }
  void CopySourcePos(const TfsCustomVariable& from) { sourcePos_.Assign(from.sourcePos_); }
  const std::string& SourceUnit() const { return details_ ? details_->sourceUnit : NoText(); }
  void SetSourceUnit(std::string_view unit);

  // The stored value itself, bypassing ReadValue/WriteValue: for the
  // engine's own bookkeeping (saving locals, loop counters, arrays used in
  // place).
  Variant& Value() { return value_; }
  const Variant& Value() const { return value_; }
  void SetValue(const Variant& value) { value_ = value; }

  const TfsGetVarValueEvent& OnGetVarValue() const {
    return details_ ? details_->onGetVarValue : NoHook();
  }
  void SetOnGetVarValue(TfsGetVarValueEvent hook);
  // OnGetVarValue() is set; the test of every read.
  bool HasGetVarValueHook() const { return details_ && details_->onGetVarValue; }

 protected:
  // The value read through the hook, when one is set.
  Variant HookedValue(const Variant& stored) const;

 private:
  // The four bytes after the item list's count, before the first 8-byte
  // field: the kind, the flags, and two bytes for subclasses.
  TfsVarType type_;
  bool macro_ : 1 = false;
  bool readOnly_ : 1 = false;
  bool needResult_ : 1 = true;

 protected:
  // Small fields of subclasses (expression nodes keep theirs here), so
  // that they add no 8 bytes of their own to objects made by the
  // thousand.
  std::uint8_t spareByte0_ = 0;
  std::uint8_t spareByte1_ = 0;

  Variant value_;

 private:
  // What only named items carry. Most items the compiler makes (operands,
  // operators, designators, one per expression part) have no name, unit,
  // hook or added-by tag, so these live apart and are allocated only when
  // one is set.
  struct Details {
    // From the engine's block pool, as the items themselves.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    std::intptr_t addedBy = 0;
    std::string name;
    std::string upperName;
    std::string sourceUnit;
    TfsGetVarValueEvent onGetVarValue;
  };
  static const std::string& NoText();
  static const TfsGetVarValueEvent& NoHook();
  Details& Detail();

  TfsCustomVariable* refItem_ = nullptr;
  std::unique_ptr<Details> details_;
  // Kept in place: nearly every item has them.
  TfsShortText typeName_;
  TfsPackedPos sourcePos_;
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
