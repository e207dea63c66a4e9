// Evaluation of designators: the general path walk, the three fast kinds
// and late binding.
#include "engine/runtime/fs_idesignator.h"

#include <memory>
#include <new>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_iproc_call.h"
#include "engine/runtime/fs_itreecompiler.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

// Saves the locals of a routine that is running already, so that a call
// of it from inside itself leaves the caller's values as they were. A
// routine's few locals are kept on the machine stack, so nested calls
// allocate nothing; where each value lives is copied too, since the
// scope's list of items may be rebuilt while the call runs. Restoring
// moves the caller's values back and releases the call's own.
class SavedLocals {
 public:
  [[gnu::always_inline]] explicit SavedLocals(TfsProcVariable* proc) {
    if (proc) Save(proc->Prog().LocalValueItems());
  }
  [[gnu::always_inline]] ~SavedLocals() { Restore(); }
  SavedLocals(const SavedLocals&) = delete;
  SavedLocals& operator=(const SavedLocals&) = delete;

  [[gnu::always_inline]] void Restore() {
    if (count_ == 0) return;
    if (count_ > kInline) [[unlikely]] {
      RestoreFromHeap();
      return;
    }
    Slot* slots = InlineSlots();
    for (std::size_t i = 0; i < count_; ++i) {
      // Moved from, the slot is Empty: nothing is left to release.
      *slots[i].where = std::move(slots[i].value);
    }
    count_ = 0;
  }

 private:
  struct Slot {
    Variant* where = nullptr;
    Variant value;
  };
  static constexpr std::size_t kInline = 8;

  Slot* InlineSlots() { return std::launder(reinterpret_cast<Slot*>(inline_)); }

  [[gnu::always_inline]] void Save(const std::vector<TfsCustomVariable*>& items) {
    const std::size_t n = items.size();
    if (n > kInline) [[unlikely]] {
      SaveOnHeap(items);
      return;
    }
    Slot* slots = InlineSlots();
    for (std::size_t i = 0; i < n; ++i) {
      Variant& value = items[i]->Value();
      slots[i].where = &value;
      new (&slots[i].value) Variant(value);
    }
    count_ = n;
  }
  [[gnu::noinline]] void SaveOnHeap(const std::vector<TfsCustomVariable*>& items) {
    auto heap = std::make_unique<Slot[]>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) heap[i] = {&items[i]->Value(), items[i]->Value()};
    heap_ = heap.release();
    count_ = items.size();
  }
  [[gnu::noinline]] void RestoreFromHeap() {
    std::unique_ptr<Slot[]> heap(heap_);
    for (std::size_t i = 0; i < count_; ++i) *heap[i].where = std::move(heap[i].value);
    heap_ = nullptr;
    count_ = 0;
  }

  // Slots in use: inline up to kInline, else in heap_ (owned while
  // count_ is above kInline; Restore frees it).
  std::size_t count_ = 0;
  alignas(Slot) unsigned char inline_[kInline * sizeof(Slot)];
  Slot* heap_ = nullptr;
};

// Argument values before they go into the parameters; small calls use the
// machine stack.
class ArgBuffer {
 public:
  explicit ArgBuffer(std::size_t n) : count_(n) {
    if (n > kInline) {
      heap_.resize(n);
      data_ = heap_.data();
      return;
    }
    // Only the values a call needs are made.
    data_ = std::launder(reinterpret_cast<Variant*>(inline_));
    for (std::size_t i = 0; i < n; ++i) new (&data_[i]) Variant();
  }
  ~ArgBuffer() {
    if (count_ > kInline) return;
    for (std::size_t i = 0; i < count_; ++i) data_[i].~Variant();
  }
  ArgBuffer(const ArgBuffer&) = delete;
  ArgBuffer& operator=(const ArgBuffer&) = delete;
  Variant& operator[](std::size_t i) { return data_[i]; }

 private:
  static constexpr std::size_t kInline = 6;
  std::size_t count_;
  alignas(Variant) unsigned char inline_[kInline * sizeof(Variant)];
  std::vector<Variant> heap_;
  Variant* data_;
};

// The var arguments of a native routine that are plain variables: once
// copied into the parameters, the variables let go of their values until
// the results are copied back, so an array or string the routine resizes
// in place (SetLength) has one holder and is not copied. Native code
// cannot see the variables meanwhile. When the call fails, each variable
// takes back what its parameter holds.
class HandedOverArguments {
 public:
  HandedOverArguments() = default;
  HandedOverArguments(const HandedOverArguments&) = delete;
  HandedOverArguments& operator=(const HandedOverArguments&) = delete;
  ~HandedOverArguments() {
    for (std::size_t k = 0; k < count_; ++k) {
      if (slots_[k].variable->Value().IsEmpty()) slots_[k].variable->Value() = slots_[k].param->Value();
    }
  }

  void Take(TfsDesignatorItem& part, TfsCustomVariable& routine, std::size_t n) {
    for (std::size_t k = 0; k < n && count_ < kMax; ++k) {
      if (!part.IsVarArg(k)) continue;
      auto* param = static_cast<TfsParamItem*>(routine.Item(k));
      TfsCustomVariable* variable = PlainVariable(part.Arg(k));
      if (!variable || !variable->Value().SharesBodyWith(param->Value())) continue;
      variable->Value().Clear();
      slots_[count_++] = {variable, param};
    }
  }
  // The results are back in the variables.
  void Done() { count_ = 0; }

 private:
  // The variable a plain variable path stands for, when reading it is
  // reading its stored value.
  static TfsCustomVariable* PlainVariable(TfsCustomVariable* arg) {
    TfsCustomVariable* variable = nullptr;
    if (auto* expression = ObjectCast<TfsExpression>(arg)) {
      variable = expression->DirectSource();
    } else if (auto* path = ObjectCast<TfsDesignator>(arg)) {
      variable = path->DirectTarget();
    }
    if (!variable || typeid(*variable) != typeid(TfsVariable)) return nullptr;
    if (variable->HasGetVarValueHook() || variable->IsReadOnly()) return nullptr;
    return variable;
  }

  struct Slot {
    TfsCustomVariable* variable;
    TfsParamItem* param;
  };
  static constexpr std::size_t kMax = 4;
  Slot slots_[kMax];
  std::size_t count_ = 0;
};

// A routine keeps no argument after its call (a script routine's frame
// only when no outer call of it is running, whose values come back): a
// value it was given would otherwise stay shared, and the next element
// write of that array would copy it. Parameters are written afresh by
// every call, so nothing reads them meanwhile.
void ReleaseArguments(const TfsDesignatorItem& part, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    if (TfsParamItem* param = part.ParamAt(k)) param->Value().Clear();
  }
}

}  // namespace

void TfsDesignatorItem::Classify() {
  nested_ = ObjectCast<TfsDesignator>(target) != nullptr;
  proc_ = ObjectCast<TfsProcVariable>(target);
  helper_ = ObjectCast<TfsCustomHelper>(target);
  macro_ = target->IsMacro();
  arg0_ = Count() > 0 ? ObjectCast<TfsExpression>(Arg(0)) : nullptr;
  hasVarParams_ = false;
  varParams_ = 0;
  params_ = 0;
  for (std::size_t i = 0; i < target->Count() && i < Count(); ++i) {
    const TfsParamItem* p = target->Param(i);
    const bool isVar = p && p->IsVarParam();
    hasVarParams_ = hasVarParams_ || isVar;
    if (isVar && i < 32) varParams_ |= 1u << i;
    if (p && i < 32) params_ |= 1u << i;
  }
  simpleCall_ = proc_ && !nested_ && !helper_ && !macro_ && !hasVarParams_;
  native_ = ObjectCast<TfsMethodHelper>(target) != nullptr;
  bindsValue_ = helper_ && helper_->UsesParentValue();
  // TfsParamItem stores what it is given (TfsCustomVariable::WriteValue);
  // a call writes it directly.
  TfsItemList* first = target->Count() > 0 ? target->Entry(0) : nullptr;
  param0_ = first && typeid(*first) == typeid(TfsParamItem) ? static_cast<TfsParamItem*>(first) : nullptr;
  classified_ = true;
}

TfsDesignator::TfsDesignator(TfsScript* program)
    : TfsCustomVariable("", fvtVariant, ""), program_(program) {}

TfsDesignator::~TfsDesignator() = default;

// A one-part call of a script routine with value parameters only: the
// general walk below without the steps that do nothing for it.
inline Variant TfsDesignator::CallRoutine(TfsDesignatorItem& part) {
  TfsProcVariable& proc = *part.proc_;
  const bool nested = proc.Executing();
  SavedLocals saved(nested ? &proc : nullptr);
  const std::size_t n = std::min(proc.Count(), part.Count());
  if (n == 1) {
    // An integer argument (n - 1) comes on the integer lane.
    Variant scratch;
    TfsInt i;
    const Variant* arg = part.arg0_ ? part.arg0_->Root()->EvalInt(i, scratch)
                                    : &(scratch = part.Arg(0)->ReadValue());
    const bool direct = part.param0_ && !part.param0_->IsReadOnly();
    if (!arg && direct) {
      part.param0_->Value() = TfsExpressionNode::ToVariant(i);  // no stop in scratch
    } else {
      if (!arg) arg = &(scratch = TfsExpressionNode::ToVariant(i));
      if (direct) {
        part.param0_->Value() = *arg;
      } else {
        proc.Item(0)->WriteValue(*arg);
      }
    }
  } else if (n > 0) {
    ArgBuffer args(n);
    for (std::size_t k = 0; k < n; ++k) args[k] = part.Arg(k)->ReadValue();
    for (std::size_t k = 0; k < n; ++k) proc.Item(k)->WriteValue(args[k]);
  }
  // (A script routine never reads its need-result flag: it is left alone.)
  if (nested) return proc.Call();
  Variant result = proc.Call();
  ReleaseArguments(part, n);
  return result;
}

Variant TfsDesignator::EvaluatePath(bool assign, const Variant& value) {
  if (!assign && Count() == 1) {
    TfsDesignatorItem& part = *Part(0);
    if (!part.classified_) part.Classify();
    if (part.simpleCall_) return CallRoutine(part);
  }
  return WalkPath(assign, value);
}

Variant TfsDesignator::WalkPath(bool assign, const Variant& value) {
  Variant running = Variant::Null();
  TfsCustomVariable* previous = nullptr;
  const std::size_t parts = Count();
  for (std::size_t i = 0; i < parts; ++i) {
    TfsDesignatorItem& part = *Part(i);
    if (!part.classified_) part.Classify();
    TfsCustomVariable* target = part.target;
    const bool last = i + 1 == parts;
    if (part.nested_) {
      // The nested head keeps its value for the helpers after it, which
      // work on their parent item's stored value.
      previous = target;
      if (i == 0 && headReady_) {
        headReady_ = false;
      } else {
        target->Value() = target->ReadValue();
      }
      running = target->Value();
      continue;
    }
    const bool nestedCall = part.proc_ && part.proc_->Executing();
    SavedLocals saved(nestedCall ? part.proc_ : nullptr);
    const std::size_t n = std::min(target->Count(), part.Count());
    if (n == 1 && !part.macro_) {
      // The common single argument, without a buffer, and in place when
      // it is a constant or a plain variable.
      Variant scratch;
      const Variant& arg = part.arg0_ ? part.arg0_->Eval(scratch) : (scratch = part.Arg(0)->ReadValue());
      target->Item(0)->WriteValue(arg);
    } else if (n > 0) {
      ArgBuffer args(n);
      for (std::size_t k = 0; k < n; ++k) {
        if (part.macro_) {
          auto* e = ObjectCast<TfsExpression>(part.Arg(k));
          args[k] = Variant(e ? e->SourceText() : std::string_view());
        } else {
          args[k] = part.Arg(k)->ReadValue();
        }
      }
      for (std::size_t k = 0; k < n; ++k) target->Item(k)->WriteValue(args[k]);
    }
    HandedOverArguments handedOver;
    if (part.native_ && part.hasVarParams_) handedOver.Take(part, *target, n);
    if (part.helper_) {
      if (!part.bindsValue_) running.Clear();  // the parent item is used in place
      part.helper_->Bind(previous, part.bindsValue_ ? running : Variant::Null(), program_);
    }
    previous = target;
    if (assign && last) {
      target->WriteValue(value);
    } else {
      target->SetNeedResult(last ? NeedResult() : true);
      running = target->ReadValue();
    }
    if (part.hasVarParams_) {
      // The parameters' final values are taken before the caller's locals
      // come back, so a var argument that is itself one of those locals
      // receives the result instead of losing it.
      ArgBuffer results(n);
      for (std::size_t k = 0; k < n; ++k) {
        if (part.IsVarArg(k)) results[k] = target->Item(k)->ReadValue();
      }
      saved.Restore();
      for (std::size_t k = 0; k < n; ++k) {
        if (part.IsVarArg(k)) part.Arg(k)->WriteValue(results[k]);
      }
    }
    handedOver.Done();
    if (part.native_ || (part.proc_ && !nestedCall)) ReleaseArguments(part, n);
  }
  if (assign && writeBack_) Part(0)->target->WriteValue(Part(0)->target->Value());
  return running;
}

// ---- kinds ---------------------------------------------------------------------------

void TfsDesignator::ResolveKind() {
  const std::size_t n = Count();
  if (n == 0) return;
  TfsCustomVariable* last = Part(n - 1)->target;
  SetType(last->Type());
  SetTypeName(last->TypeName());
  SetReadOnly(last->IsReadOnly());
  if (Type() == fvtConstructor) {
    SetType(fvtClass);
    if (n >= 2) SetTypeName(Part(n - 2)->target->TypeName());
  }
  kind_ = TfsDesignatorKind::General;
  ref1_ = nullptr;
  ref2_ = nullptr;
  UpdateWriteBack();
  auto* first = ObjectCast<TfsVariable>(Part(0)->target);
  if (n == 1 && first) {
    kind_ = TfsDesignatorKind::Variable;
    SetRefItem(first);
  } else if (n == 2 && ObjectCast<TfsStringVariable>(first) && Part(1)->Count() > 0) {
    kind_ = TfsDesignatorKind::StringChar;
    SetRefItem(first);
    ref1_ = Part(1)->Arg(0);
  } else if (n == 2 && first && first->Type() == fvtArray && first->RefItem()) {
    kind_ = TfsDesignatorKind::ArrayElement;
    SetRefItem(first);
    ref1_ = first->RefItem();
    ref2_ = Part(1);
  }
}

void TfsDesignator::UpdateWriteBack() {
  writeBack_ = false;
  if (Count() < 2) return;
  auto* head = ObjectCast<TfsDesignator>(Part(0)->target);
  if (!head || head->IsReadOnly()) return;
  for (std::size_t i = 1; i < Count(); ++i) {
    if (!ObjectCast<TfsArrayHelper>(Part(i)->target)) return;
  }
  writeBack_ = true;
}

TfsCustomVariable* TfsDesignator::DirectTarget() {
  if (lateSyntax_) return this;
  if (kind_ == TfsDesignatorKind::Variable && ObjectCast<TfsVariableDesignator>(this)) {
    return RefItem();
  }
  if (kind_ == TfsDesignatorKind::General && Count() == 1 && Part(0)->Count() == 0) {
    // A parameter read through a one-part path is a plain stored value.
    if (auto* p = ObjectCast<TfsParamItem>(Part(0)->target); p && p->Count() == 0) return p;
  }
  return this;
}

const TfsClassVariable* TfsDesignator::LastClassItem() const {
  return Count() == 1 ? ObjectCast<const TfsClassVariable>(Part(0)->target) : nullptr;
}

Variant TfsDesignator::ReadStringChar() {
  std::int32_t index = ref1_->ReadValue().ToInteger();
  std::string_view text = static_cast<TfsStringVariable*>(RefItem())->Text();
  if (index < 1 || static_cast<std::size_t>(index) > text.size()) return Variant(std::string_view());
  return Variant(text.substr(static_cast<std::size_t>(index) - 1, 1));
}

void TfsDesignator::WriteStringChar(const Variant& value) {
  std::int32_t index = ref1_->ReadValue().ToInteger();
  auto* var = static_cast<TfsStringVariable*>(RefItem());
  std::string text(var->Text());
  std::string replacement = VarToStr(value);
  if (index < 1 || static_cast<std::size_t>(index) > text.size() || replacement.empty()) return;
  text[static_cast<std::size_t>(index) - 1] = replacement[0];
  var->SetText(Variant(text));
}

void TfsDesignator::BindArrayIndices() {
  auto* helper = static_cast<TfsCustomHelper*>(ref1_);
  helper->Bind(RefItem(), Variant::Null(), program_);
  const std::size_t n = std::min(ref2_->Count(), helper->Count());
  for (std::size_t k = 0; k < n; ++k) helper->Item(k)->WriteValue(ref2_->Arg(k)->ReadValue());
}

Variant TfsDesignator::ReadByKind() {
  switch (kind_) {
    case TfsDesignatorKind::Variable: return RefItem()->ReadValue();
    case TfsDesignatorKind::StringChar: return ReadStringChar();
    case TfsDesignatorKind::ArrayElement:
      BindArrayIndices();
      return ref1_->ReadValue();
    default: return EvaluatePath(false, Variant::Null());
  }
}

void TfsDesignator::WriteByKind(const Variant& value) {
  switch (kind_) {
    case TfsDesignatorKind::Variable: RefItem()->WriteValue(value); break;
    case TfsDesignatorKind::StringChar: WriteStringChar(value); break;
    case TfsDesignatorKind::ArrayElement:
      BindArrayIndices();
      ref1_->WriteValue(value);
      break;
    default: EvaluatePath(true, value); break;
  }
}

Variant TfsDesignator::ReadValue() {
  if (lateSyntax_) ResolveLateBinding();
  return ReadByKind();
}

void TfsDesignator::WriteValue(const Variant& value) {
  if (lateSyntax_) ResolveLateBinding();
  WriteByKind(value);
}

Variant TfsVariableDesignator::ReadValue() {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::Variable) [[unlikely]] {
    return TfsDesignator::ReadValue();
  }
  return RefItem()->ReadValue();
}

void TfsVariableDesignator::WriteValue(const Variant& value) {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::Variable) [[unlikely]] {
    TfsDesignator::WriteValue(value);
    return;
  }
  RefItem()->WriteValue(value);
}

Variant TfsStringDesignator::ReadValue() {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::StringChar) [[unlikely]] {
    return TfsDesignator::ReadValue();
  }
  return ReadStringChar();
}

void TfsStringDesignator::WriteValue(const Variant& value) {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::StringChar) [[unlikely]] {
    TfsDesignator::WriteValue(value);
    return;
  }
  WriteStringChar(value);
}

// Whether the fast way applies: ref1_ is the array helper and the part
// has one to three index expressions.
bool TfsArrayDesignator::Prepare() {
  checkedRef_ = ref1_;
  checkedPart_ = ref2_;
  dims_ = ref2_ ? ref2_->Count() : 0;
  fast_ = ObjectCast<TfsArrayHelper>(ref1_) != nullptr && dims_ >= 1 && dims_ <= 3;
  for (std::size_t k = 0; fast_ && k < dims_; ++k) {
    indexExpr_[k] = ObjectCast<TfsExpression>(ref2_->Arg(k));
    fast_ = indexExpr_[k] != nullptr;
  }
  return fast_;
}

// The indices of an element of a one- to three-dimensional array variable,
// evaluated straight into machine integers; false for other shapes, which
// take the helper's way.
inline std::int32_t TfsArrayDesignator::Index(std::size_t k) {
  const Variant* v = indexExpr_[k]->Root()->StoredValue();
  if (v && v->Type() == varInteger) return v->AsInteger();
  Variant scratch;
  const Variant& value = indexExpr_[k]->Eval(scratch);
  return value.Type() == varInteger ? value.AsInteger() : value.ToInteger();
}

bool TfsArrayDesignator::Indices(std::int32_t (&index)[3], std::size_t& dims) {
  if (!Prepared() || static_cast<int>(dims_) != RefItem()->Value().DimCount()) return false;
  dims = dims_;
  for (std::size_t k = 0; k < dims; ++k) index[k] = Index(k);
  return true;
}

// The indices may run code that changes the array; GetElement and
// SetElement then raise the error its new shape calls for.
bool TfsArrayDesignator::ReadOne(Variant& out) {
  if (const Variant* index = StoredIndex()) {
    // One-dimensional Variant arrays straight away; any other shape goes
    // the checked way below.
    if (const Variant* element = RefItem()->Value().FindElement(index->AsInteger())) {
      out = *element;
      return true;
    }
  }
  const Variant& array = RefItem()->Value();
  if (array.DimCount() != 1) return false;
  const std::int32_t index = Index(0);
  const Variant& now = RefItem()->Value();
  if (const Variant* element = now.FindElement(index)) {
    out = *element;
  } else {
    out = now.GetElement({index});
  }
  return true;
}

bool TfsArrayDesignator::WriteOne(const Variant& value) {
  if (const Variant* index = StoredIndex()) {
    if (RefItem()->Value().StoreElement(index->AsInteger(), value)) return true;
  }
  if (RefItem()->Value().DimCount() != 1) return false;
  const std::int32_t index = Index(0);
  Variant& array = RefItem()->Value();
  if (!array.StoreElement(index, value)) array.SetElement({index}, value);
  return true;
}

Variant TfsArrayDesignator::ReadValue() {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::ArrayElement) [[unlikely]] {
    return TfsDesignator::ReadValue();
  }
  if (Prepared() && dims_ == 1) {
    // A stored index into a one-dimensional array of Variants: the element
    // straight away.
    if (const Variant* index = StoredIndex()) {
      if (const Variant* element = RefItem()->Value().FindElement(index->AsInteger())) return *element;
    }
    Variant out;
    if (ReadOne(out)) return out;
  }
  std::int32_t index[3];
  std::size_t dims;
  if (Indices(index, dims)) {
    // The indices may have run code that changed the array; GetElement
    // then raises the error its new shape calls for.
    const Variant& array = RefItem()->Value();
    if (const Variant* element = array.FindElement({index, dims})) return *element;
    return array.GetElement({index, dims});
  }
  BindArrayIndices();
  return ref1_->ReadValue();
}

void TfsArrayDesignator::WriteValue(const Variant& value) {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::ArrayElement) [[unlikely]] {
    TfsDesignator::WriteValue(value);
    return;
  }
  if (Prepared() && dims_ == 1 && WriteOne(value)) return;
  std::int32_t index[3];
  std::size_t dims;
  if (Indices(index, dims)) {
    Variant& array = RefItem()->Value();
    if (!array.StoreElement({index, dims}, value)) array.SetElement({index, dims}, value);
    return;
  }
  BindArrayIndices();
  ref1_->WriteValue(value);
}

// ---- building ------------------------------------------------------------------------

void TfsDesignator::TakeOver(TfsDesignator& other) {
  Clear();
  while (other.Count() > 0) Append(other.Remove(other.Entry(0)));
  kind_ = other.kind_;
  ref1_ = other.ref1_;
  ref2_ = other.ref2_;
  SetType(other.Type());
  SetTypeName(other.TypeName());
  SetReadOnly(other.IsReadOnly());
  SetRefItem(other.RefItem());
  SetNeedResult(other.NeedResult());
  CopySourcePos(other);
  lateSyntax_ = std::move(other.lateSyntax_);
  lateFrom_ = other.lateFrom_;
  headReady_ = other.headReady_;
  writeBack_ = other.writeBack_;
}

std::unique_ptr<TfsDesignator> TfsDesignator::Specialise(std::unique_ptr<TfsDesignator> general) {
  std::unique_ptr<TfsDesignator> special;
  switch (general->kind_) {
    case TfsDesignatorKind::Variable:
      special = std::make_unique<TfsVariableDesignator>(general->program_);
      break;
    case TfsDesignatorKind::StringChar:
      special = std::make_unique<TfsStringDesignator>(general->program_);
      break;
    case TfsDesignatorKind::ArrayElement:
      special = std::make_unique<TfsArrayDesignator>(general->program_);
      break;
    default: return general;
  }
  special->TakeOver(*general);
  return special;
}

void TfsDesignator::ResolveLateBinding() {
  // A tail may end at another part known only by its value (a[0][1][2]):
  // each such part is bound in turn.
  while (lateSyntax_) {
    std::shared_ptr<TfsXMLItem> syntax = std::move(lateSyntax_);
    // The script object's compiler builds the path now that it has values.
    const TfsTreeCompiler* compiler = program_->Root().TreeCompiler();
    if (!compiler) throw Exception(runtime::msg::kNoLateBinding);
    std::unique_ptr<TfsDesignator> built;
    if (lateFrom_ > 0) {
      // The path up to the late part is evaluated first, once: its value
      // decides what the rest means, and this evaluation uses it.
      auto* head = static_cast<TfsDesignator*>(Part(0)->target);
      if (!headReady_) head->Value() = head->ReadValue();
      built = compiler->BindLateTail(syntax, *program_, lateFrom_, *head);
    } else {
      built = compiler->BindLate(*syntax, *program_);
    }
    if (built->lateSyntax_) {
      // The new head's own head was just evaluated.
      static_cast<TfsDesignator*>(built->Part(0)->target)->headReady_ = lateFrom_ > 0;
      built->headReady_ = false;
    } else {
      built->headReady_ = lateFrom_ > 0;
    }
    bool needResult = NeedResult();
    TakeOver(*built);
    SetNeedResult(needResult);
    UpdateWriteBack();
  }
}

}  // namespace kx
