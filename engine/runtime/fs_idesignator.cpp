// Evaluation of designators: the general path walk, the three fast kinds
// and late binding.
#include "engine/runtime/fs_idesignator.h"

#include <utility>
#include <vector>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_iproc.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

TfsDesignator::LateBinder lateBinder = nullptr;

// Saves the locals of a routine that is running already, so that a call
// of it from inside itself leaves the caller's values as they were. The
// values go on one stack per script, so nested calls allocate nothing.
class SavedLocals {
 public:
  explicit SavedLocals(TfsProcVariable* proc) {
    if (!proc) return;
    stack_ = &proc->Prog().SavedLocals();
    base_ = stack_->size();
    for (TfsCustomVariable* item : proc->Prog().LocalValueItems()) {
      stack_->emplace_back(item, item->Value());
    }
  }
  ~SavedLocals() { Restore(); }
  SavedLocals(const SavedLocals&) = delete;
  SavedLocals& operator=(const SavedLocals&) = delete;

  void Restore() {
    if (!stack_) return;
    auto& stack = *stack_;
    stack_ = nullptr;
    for (std::size_t i = base_; i < stack.size(); ++i) {
      stack[i].first->Value() = std::move(stack[i].second);
    }
    stack.resize(base_);
  }

 private:
  std::vector<std::pair<TfsCustomVariable*, Variant>>* stack_ = nullptr;
  std::size_t base_ = 0;
};

// Argument values before they go into the parameters; small calls use the
// machine stack.
class ArgBuffer {
 public:
  explicit ArgBuffer(std::size_t n) : data_(n <= kInline ? inline_ : (heap_.resize(n), heap_.data())) {}
  Variant& operator[](std::size_t i) { return data_[i]; }

 private:
  static constexpr std::size_t kInline = 6;
  Variant inline_[kInline];
  std::vector<Variant> heap_;
  Variant* data_;
};

}  // namespace

void TfsDesignatorItem::Classify() {
  nested_ = dynamic_cast<TfsDesignator*>(target) != nullptr;
  proc_ = dynamic_cast<TfsProcVariable*>(target);
  helper_ = dynamic_cast<TfsCustomHelper*>(target);
  macro_ = target->IsMacro();
  hasVarParams_ = false;
  for (std::size_t i = 0; i < target->Count() && i < Count(); ++i) {
    const TfsParamItem* p = target->Param(i);
    hasVarParams_ = hasVarParams_ || (p && p->IsVarParam());
  }
  classified_ = true;
}

TfsDesignator::TfsDesignator(TfsScript* program)
    : TfsCustomVariable("", fvtVariant, ""), program_(program) {}

TfsDesignator::~TfsDesignator() = default;

void TfsDesignator::SetLateBinder(LateBinder binder) { lateBinder = binder; }

Variant TfsDesignator::EvaluatePath(bool assign, const Variant& value) {
  Variant running = Variant::Null();
  TfsCustomVariable* previous = nullptr;
  const std::size_t parts = Count();
  for (std::size_t i = 0; i < parts; ++i) {
    TfsDesignatorItem& part = *Part(i);
    if (!part.classified_) part.Classify();
    TfsCustomVariable* target = part.target;
    const bool last = i + 1 == parts;
    if (part.nested_) {
      previous = target;
      running = target->ReadValue();
      continue;
    }
    SavedLocals saved(part.proc_ && part.proc_->Executing() ? part.proc_ : nullptr);
    const std::size_t n = std::min(target->Count(), part.Count());
    if (n == 1 && !part.macro_) {
      // The common single argument, without a buffer.
      Variant arg = part.Arg(0)->ReadValue();
      target->Item(0)->WriteValue(arg);
    } else if (n > 0) {
      ArgBuffer args(n);
      for (std::size_t k = 0; k < n; ++k) {
        if (part.macro_) {
          auto* e = dynamic_cast<TfsExpression*>(part.Arg(k));
          args[k] = Variant(e ? e->SourceText() : std::string());
        } else {
          args[k] = part.Arg(k)->ReadValue();
        }
      }
      for (std::size_t k = 0; k < n; ++k) target->Item(k)->WriteValue(args[k]);
    }
    if (part.helper_) part.helper_->Bind(previous, running, program_);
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
      for (std::size_t k = 0; k < n; ++k) results[k] = target->Item(k)->ReadValue();
      saved.Restore();
      for (std::size_t k = 0; k < n; ++k) {
        const TfsParamItem* p = target->Param(k);
        if (p && p->IsVarParam()) part.Arg(k)->WriteValue(results[k]);
      }
    }
  }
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
  auto* first = dynamic_cast<TfsVariable*>(Part(0)->target);
  if (n == 1 && first) {
    kind_ = TfsDesignatorKind::Variable;
    SetRefItem(first);
  } else if (n == 2 && dynamic_cast<TfsStringVariable*>(first) && Part(1)->Count() > 0) {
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

TfsCustomVariable* TfsDesignator::DirectTarget() {
  if (lateSyntax_) return this;
  if (kind_ == TfsDesignatorKind::Variable && dynamic_cast<TfsVariableDesignator*>(this)) {
    return RefItem();
  }
  if (kind_ == TfsDesignatorKind::General && Count() == 1 && Part(0)->Count() == 0) {
    // A parameter read through a one-part path is a plain stored value.
    if (auto* p = dynamic_cast<TfsParamItem*>(Part(0)->target); p && p->Count() == 0) return p;
  }
  return this;
}

const TfsClassVariable* TfsDesignator::LastClassItem() const {
  return Count() == 1 ? dynamic_cast<const TfsClassVariable*>(Part(0)->target) : nullptr;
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

// The indices of an element of a one- to three-dimensional array variable,
// evaluated straight into machine integers; false for other shapes, which
// take the helper's way.
bool TfsArrayDesignator::RefIsArrayHelper() {
  if (ref1_ != checkedRef_ || !checkedRef_) {
    checkedRef_ = ref1_;
    refIsArrayHelper_ = dynamic_cast<TfsArrayHelper*>(ref1_) != nullptr;
  }
  return refIsArrayHelper_;
}

bool TfsArrayDesignator::Indices(std::int32_t (&index)[3], std::size_t& dims) {
  dims = ref2_->Count();
  if (dims < 1 || dims > 3 || !RefIsArrayHelper() ||
      static_cast<int>(dims) != RefItem()->Value().DimCount()) {
    return false;
  }
  for (std::size_t k = 0; k < dims; ++k) {
    Variant v = ref2_->Arg(k)->ReadValue();
    index[k] = v.Type() == varInteger ? v.AsInteger() : v.ToInteger();
  }
  return true;
}

Variant TfsArrayDesignator::ReadValue() {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::ArrayElement) [[unlikely]] {
    return TfsDesignator::ReadValue();
  }
  std::int32_t index[3];
  std::size_t dims;
  if (Indices(index, dims)) return RefItem()->Value().GetElement({index, dims});
  BindArrayIndices();
  return ref1_->ReadValue();
}

void TfsArrayDesignator::WriteValue(const Variant& value) {
  if (lateSyntax_ || kind_ != TfsDesignatorKind::ArrayElement) [[unlikely]] {
    TfsDesignator::WriteValue(value);
    return;
  }
  std::int32_t index[3];
  std::size_t dims;
  if (Indices(index, dims)) {
    Variant& array = RefItem()->Value();
    if (array.ElementType() == varVariant) {
      array.ElementRef({index, dims}) = value;
    } else {
      array.SetElement({index, dims}, value);
    }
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
  SetSourcePos(other.SourcePos());
  lateSyntax_ = std::move(other.lateSyntax_);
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
  std::shared_ptr<TfsXMLItem> syntax = std::move(lateSyntax_);
  if (!syntax) return;
  if (!lateBinder) throw Exception(fs_msg::kNoLateBinding);
  std::unique_ptr<TfsDesignator> built = lateBinder(*syntax, *program_);
  bool needResult = NeedResult();
  TakeOver(*built);
  SetNeedResult(needResult);
}

}  // namespace kx
