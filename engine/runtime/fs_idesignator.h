// Designators: name paths such as Form1.Button1.Caption, List.Items[2],
// s[3], DoAction(a, b) or TStringList.Create. Each part refers to an item
// and carries the argument expressions written after it; evaluating the
// parts left to right gives the value, and writing assigns to the last.
//
// Three shapes are common enough to get classes of their own, chosen once
// the path is built: a plain variable, a character of a string variable,
// an element of an array variable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iitems.h"

namespace kx {

class TfsXMLItem;

// One part of a path; its entries are the argument expressions.
class TfsDesignatorItem : public TfsItemList {
 public:
  TfsCustomVariable* Arg(std::size_t i) const { return static_cast<TfsCustomVariable*>(Entry(i)); }

  TfsCustomVariable* target = nullptr;  // not owned
  TfsShortText sourcePos;
  bool bracket = false;               // an index list in [] is attached
  // Whether the target's parameter k is a var parameter (which makes it a
  // TfsParamItem). Known once the part was first evaluated.
  bool IsVarArg(std::size_t k) const {
    if (k < 32) return ((varParams_ >> k) & 1u) != 0;
    const TfsParamItem* p = target->Param(k);
    return p && p->IsVarParam();
  }
  // The target's entry k when it is a parameter, else null.
  TfsParamItem* ParamAt(std::size_t k) const {
    if (k < 32) return ((params_ >> k) & 1u) != 0 ? static_cast<TfsParamItem*>(target->Entry(k)) : nullptr;
    return target->Param(k);
  }

 private:
  friend class TfsDesignator;
  // What evaluation needs to know of the target, worked out on first use
  // instead of on every evaluation.
  void Classify();
  bool classified_ = false;
  bool nested_ = false;              // the target is a designator
  bool hasVarParams_ = false;
  bool macro_ = false;
  bool simpleCall_ = false;          // a script routine with value parameters only
  bool native_ = false;              // a registered native routine (TfsMethodHelper)
  bool bindsValue_ = false;          // a helper that is given the parent's value
  TfsProcVariable* proc_ = nullptr;
  TfsCustomHelper* helper_ = nullptr;
  TfsExpression* arg0_ = nullptr;    // the first argument, when an expression
  TfsParamItem* param0_ = nullptr;   // the first parameter, when a plain one
  std::uint32_t varParams_ = 0;      // bit k: parameter k (below 32) is a var parameter
  std::uint32_t params_ = 0;         // bit k: entry k (below 32) of the target is a parameter
};

enum class TfsDesignatorKind : std::uint8_t { General = 0, Variable = 1, StringChar = 2, ArrayElement = 3 };

class TfsDesignator : public TfsCustomVariable {
 public:
  explicit TfsDesignator(TfsScript* program);
  ~TfsDesignator() override;

  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
  // TfsDesignator::ReadValue without the virtual call, for callers that
  // know the designator is of this class.
  Variant Read() {
    if (lateSyntax_) ResolveLateBinding();
    if (kind_ == TfsDesignatorKind::General) return ReadPath();
    return ReadByKind();
  }

  // Takes type, type name and read-only flag from the last part and picks
  // the fast kind. Called once the parts are complete.
  void ResolveKind();
  // Replaces the kept syntax copy by a designator built from it, once.
  void ResolveLateBinding();
  Variant EvaluatePath(bool assign, const Variant& value);
  // EvaluatePath(false, Null): a one-part call of a script routine goes
  // straight to the routine.
  Variant ReadPath();

  // The specialised designator for the kind ResolveKind chose, taking
  // over the contents of `general` (which is returned when kind 0).
  static std::unique_ptr<TfsDesignator> Specialise(std::unique_ptr<TfsDesignator> general);

  void AddPart(std::unique_ptr<TfsDesignatorItem> part) { Append(std::move(part)); }
  TfsDesignatorItem* Part(std::size_t i) const { return static_cast<TfsDesignatorItem*>(Entry(i)); }
  TfsDesignatorKind Kind() const { return kind_; }
  TfsScript* Program() const { return program_; }
  // The class item named by a one-part path (the right side of "is").
  const TfsClassVariable* LastClassItem() const;
  // What an expression reads directly: the variable of a plain variable
  // path or of a one-part path to a parameter, else the designator.
  TfsCustomVariable* DirectTarget();
  void SetLateBindingSyntax(std::shared_ptr<TfsXMLItem> syntax) { lateSyntax_ = std::move(syntax); }
  // The rest of a path after a part whose value exists only while the path
  // is evaluated (an element, a call's result, a property): the designator
  // holds one part, the path up to there as a nested designator, and the
  // syntax children from `from` on are bound once that value is known.
  void SetLateTail(std::shared_ptr<TfsXMLItem> syntax, int from) {
    lateSyntax_ = std::move(syntax);
    lateFrom_ = from;
  }
  bool IsLateBound() const { return lateSyntax_ != nullptr; }

 protected:
  // The fast kinds' bodies, also used after late binding.
  Variant ReadByKind();
  void WriteByKind(const Variant& value);
  Variant ReadStringChar();
  void WriteStringChar(const Variant& value);
  void BindArrayIndices();

  TfsScript* program_;                     // not owned
  TfsCustomVariable* ref1_ = nullptr;      // index expression, or the array helper
  TfsDesignatorItem* ref2_ = nullptr;      // the part with the array indices
  std::shared_ptr<TfsXMLItem> lateSyntax_;
  int lateFrom_ = 0;        // the first syntax child of a late tail; 0: the whole path
  bool headReady_ = false;  // the nested head's stored value is fresh: use it once
  bool writeBack_ = false;  // a write goes on into the nested head's stored value
  // Last, beside the flags: a program holds a designator for nearly every
  // name it writes, and the padding a byte field costs elsewhere would take
  // the class into the next size of the object pool.
  TfsDesignatorKind kind_ = TfsDesignatorKind::General;

 private:
  void TakeOver(TfsDesignator& other);
  // Element writes after a nested head change its stored copy; the copy
  // is then written back through the head (a[0][1] := x changes a[0]).
  void UpdateWriteBack();
  [[gnu::always_inline]] Variant CallRoutine(TfsDesignatorItem& part);
  // The general walk of EvaluatePath, kept apart so that calls do not pay
  // for its frame.
  [[gnu::noinline]] Variant WalkPath(bool assign, const Variant& value);
};

class TfsVariableDesignator final : public TfsDesignator {
 public:
  using TfsDesignator::TfsDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
};

class TfsStringDesignator final : public TfsDesignator {
 public:
  using TfsDesignator::TfsDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
};

class TfsArrayDesignator final : public TfsDesignator {
 public:
  using TfsDesignator::TfsDesignator;
  Variant ReadValue() override;
  void WriteValue(const Variant& value) override;
  // For an assignment that writes this element again and again: the
  // stored integer index when the element is one of a one-dimensional
  // array found at once (no late binding, one stored index), else null.
  // The index and the array variable stay where they are for good.
  const Variant* DirectIndex() {
    if (lateSyntax_ || kind_ != TfsDesignatorKind::ArrayElement || !Prepared() || dims_ != 1) return nullptr;
    return StoredIndex();
  }
  // WriteOne's first way with a DirectIndex: false when the array's shape
  // (or the index's kind) calls for WriteValue.
  bool StoreAt(const Variant& index, const Variant& value) {
    return index.Type() == varInteger && RefItem()->Value().StoreElement(index.AsInteger(), value);
  }

 private:
  bool Indices(std::int32_t (&index)[3], std::size_t& dims);
  // Index expression k as an integer; a stored 32-bit integer is taken as
  // it is.
  std::int32_t Index(std::size_t k);
  // The fast way for one index: true when it applied.
  // The index when it is a stored integer (a constant or a plain
  // variable): reading it runs nothing, so it may be read before the
  // array's shape is known to fit.
  const Variant* StoredIndex() const {
    const Variant* v = indexExpr_[0]->Root()->StoredValue();
    return v && v->Type() == varInteger ? v : nullptr;
  }
  bool ReadOne(Variant& out);
  bool WriteOne(const Variant& value);
  bool Prepared() {
    if (ref1_ == checkedRef_ && ref2_ == checkedPart_ && checkedRef_) [[likely]] return fast_;
    return Prepare();
  }
  bool Prepare();

  // What the fast way needs, worked out once for the ref1_ and ref2_ it
  // was found for (late binding may replace them): whether ref1_ is the
  // array helper, and the index expressions. A type test on every element
  // access costs more than the access itself.
  const TfsCustomVariable* checkedRef_ = nullptr;  // not owned
  const TfsDesignatorItem* checkedPart_ = nullptr;  // not owned
  bool fast_ = false;
  std::size_t dims_ = 0;
  TfsExpression* indexExpr_[3] = {};  // not owned
};

}  // namespace kx
