// Performing statements.
#include "engine/runtime/fs_istatements.h"

#include <typeinfo>

#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iexpression_ops.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_inative.h"
#include "platform/exceptions.h"

namespace kx {

TfsStatement::TfsStatement(TfsScript* program, std::string_view sourcePos,
                           std::string_view unitName)
    : program_(program), sourcePos_(sourcePos), unitName_(unitName) {}

TfsStatement::~TfsStatement() = default;

void TfsStatement::PerformList() {
  TfsScript& p = *program_;
  // A statement's list does not change while it runs.
  const Slot* slots = Slots();
  for (std::size_t i = 0, n = Count(); i < n; ++i) {
    static_cast<TfsStatement*>(slots[i].get())->Perform();
    if (p.AnyControlFlag()) return;
  }
}

void TfsStatement::Perform() { PerformBody(); }

void TfsStatement::ReportRunLine() { program_->NotifyRunLine(unitName_.View(), sourcePos_.View()); }

// ---- assignments ------------------------------------------------------------------

TfsAssignmentStmt::~TfsAssignmentStmt() = default;

void TfsAssignmentStmt::PrepareAssignment() {
  target_ = designator->DirectTarget();
  source_ = expression->DirectSource();
  // An operator root reads the same as the expression, one call shorter.
  if (!source_) source_ = expression->Root();
  auto* var = ObjectCast<TfsVariable>(target_);
  if (var && !var->HasGetVarValueHook() && expression->Root()->IsPure()) targetStored_ = &var->Value();
  // Exact kinds only: these write a string Variant unchanged.
  const std::type_info& kind = typeid(*target_);
  const bool storesStrings = kind == typeid(TfsStringVariable) || kind == typeid(TfsParamItem) ||
                             (kind == typeid(TfsVariable) && target_->Type() == fvtVariant);
  if (storesStrings) appendTarget_ = target_;
  if (kind == typeid(TfsVariable) && target_->Type() == fvtInt) intTarget_ = target_;
  if (kind == typeid(TfsArrayDesignator)) {
    auto* element = static_cast<TfsArrayDesignator*>(target_);
    elementIndex_ = element->DirectIndex();
    if (elementIndex_) elementTarget_ = element;
  }
  sourceNode_ = expression->Root();
  sourceStored_ = sourceNode_->StoredValue();
}

void TfsAssignmentStmt::Compact() {
  if (expression) {
    tree_ = expression->TakeRoot();
    expression.reset();
  }
  if (designator && target_ != designator.get()) designator.reset();
}

void TfsAssignmentStmt::Perform() {
  Report();
  // A constant or a plain variable: stored as it is, which is what the
  // integer lane would store too.
  if (sourceStored_) {
    Store(*sourceStored_);
    return;
  }
  Variant scratch;
  if (intTarget_) {
    TfsInt value;
    if (const Variant* v = sourceNode_->EvalInt(value, scratch)) {
      Store(*v);
    } else {
      StoreInt(value);
    }
    return;
  }
  Store(SourceValue(scratch));
}

template <TfsOperatorCode K>
inline void TfsAssignmentStmt::Combine() {
  TfsInt x, y, r;
  if (targetStored_ && TfsExpressionNode::IntOf(*targetStored_, x)) {
    // Two stored integers (i := i + step) need no scratch value.
    if (sourceStored_ && TfsExpressionNode::IntOf(*sourceStored_, y) && fastop::IntOp<K>(x, y, r)) {
      StoreInt(r);
      return;
    }
    // The source cannot change the target: its integer is taken first.
    Variant scratch;
    const Variant* b = sourceNode_->EvalInt(y, scratch);
    if (!b && fastop::IntOp<K>(x, y, r)) {
      StoreInt(r);
      return;
    }
    if (!b) b = &(scratch = TfsExpressionNode::ToVariant(y));
    Store(fastop::Apply<K>(*targetStored_, *b));
    return;
  }
  CombineGeneral<K>();
}

template <TfsOperatorCode K>
void TfsAssignmentStmt::CombineGeneral() {
  Variant sa, sb, sc;
  const Variant& a = TargetValue(sa);
  TfsInt x, y, r;
  const Variant* b = sourceNode_->EvalInt(y, sb);
  if (!b && TfsExpressionNode::IntOf(a, x) && fastop::IntOp<K>(x, y, r)) {
    StoreInt(r);
    return;
  }
  if (!b) b = &(sc = TfsExpressionNode::ToVariant(y));
  Store(fastop::Apply<K>(a, *b));
}

bool TfsAssignPlusStmt::AppendInPlace() {
  Variant& stored = appendTarget_->Value();
  if (stored.Type() != varString || appendTarget_->HasGetVarValueHook() || appendTarget_->IsReadOnly()) {
    return false;
  }
  // `before` is the value read first, as the general path reads it; while
  // it holds the body, an unchanged address means the source left the
  // variable alone (a write would have replaced the body).
  Variant before = stored;
  Variant text = source_->ReadValue();
  Variant& now = appendTarget_->Value();
  if (text.Type() != varString || now.Type() != varString ||
      now.AsString().data() != before.AsString().data()) {
    target_->WriteValue(before + text);
    return true;
  }
  before.Clear();  // the variable may be the only holder again
  now.AppendString(text.AsString());
  return true;
}

void TfsAssignPlusStmt::Perform() {
  Report();
  if (appendTarget_ && AppendInPlace()) return;
  Combine<opPlus>();
}

void TfsAssignMinusStmt::Perform() {
  Report();
  Combine<opMinus>();
}

void TfsAssignMulStmt::Perform() {
  Report();
  Combine<opMul>();
}

void TfsAssignDivStmt::Perform() {
  Report();
  Variant a = target_->ReadValue();
  Variant b = source_->ReadValue();
  target_->WriteValue(a / b);
}

// ---- calls ---------------------------------------------------------------------------

TfsCallStmt::~TfsCallStmt() = default;

void TfsCallStmt::Perform() {
  Report();
  if (modificator.empty()) {
    designator->SetNeedResult(false);
    designator->ReadValue();
  } else if (modificator == "+") {
    designator->WriteValue(designator->ReadValue() + Variant(1));
  } else if (modificator == "-") {
    designator->WriteValue(designator->ReadValue() - Variant(1));
  }
}

// ---- conditions ----------------------------------------------------------------------

TfsIfStmt::TfsIfStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName)
    : TfsStatement(program, sourcePos, unitName),
      elseStmt(std::make_unique<TfsStatement>(program, sourcePos, unitName)) {}

TfsIfStmt::~TfsIfStmt() = default;

void TfsIfStmt::Perform() {
  Report();
  if (condition->Root()->EvalCondition()) {
    PerformBody();
  } else {
    elseStmt->TfsStatement::Perform();  // always a plain list
  }
}

TfsCaseSelector::~TfsCaseSelector() = default;

bool TfsCaseSelector::Check(const Variant& value) const { return setExpression->HasMember(value); }

TfsCaseStmt::TfsCaseStmt(TfsScript* program, std::string_view sourcePos,
                         std::string_view unitName)
    : TfsStatement(program, sourcePos, unitName),
      elseStmt(std::make_unique<TfsStatement>(program, sourcePos, unitName)) {}

TfsCaseStmt::~TfsCaseStmt() = default;

void TfsCaseStmt::Perform() {
  Variant value = condition->Evaluate();
  Report();
  for (std::size_t i = 0; i < Count(); ++i) {
    auto* selector = static_cast<TfsCaseSelector*>(Statement(i));
    if (selector->Check(value)) {
      selector->Perform();
      return;
    }
  }
  elseStmt->Perform();
}

// ---- loops ---------------------------------------------------------------------------

TfsRepeatStmt::~TfsRepeatStmt() = default;

void TfsRepeatStmt::Perform() {
  Report();
  TfsScript& p = *program_;
  while (true) {
    p.CheckStop();
    PerformBody();
    if (p.AnyControlFlag()) [[unlikely]] {
      if (p.BreakFlag() || p.ExitFlag()) break;
      p.SetContinueFlag(false);
    }
    bool value = condition->Root()->EvalCondition();
    if (inverse ? !value : value) break;
  }
  p.SetBreakFlag(false);
}

TfsWhileStmt::~TfsWhileStmt() = default;

void TfsWhileStmt::Perform() {
  Report();
  TfsScript& p = *program_;
  while (condition->Root()->EvalCondition()) {
    p.CheckStop();
    PerformBody();
    if (p.AnyControlFlag()) [[unlikely]] {
      if (p.BreakFlag() || p.ExitFlag()) break;
      p.SetContinueFlag(false);
    }
  }
  p.SetBreakFlag(false);
}

TfsForStmt::~TfsForStmt() = default;

void TfsForStmt::Perform() {
  const std::int32_t first = beginValue->ReadValue().ToInteger();
  const std::int32_t last = endValue->ReadValue().ToInteger();
  Report();
  TfsScript& p = *program_;
  // The pass count is fixed here: the body may change the variable.
  std::int64_t passes = down ? std::int64_t{first} - last + 1 : std::int64_t{last} - first + 1;
  std::int64_t value = first;
  const std::int64_t step = down ? -1 : 1;
  for (std::int64_t pass = 0; pass < passes; ++pass, value += step) {
    p.CheckStop();
    variable->Value() = Variant(static_cast<std::int32_t>(value));
    PerformBody();
    if (p.AnyControlFlag()) [[unlikely]] {
      if (p.BreakFlag() || p.ExitFlag()) break;
      p.SetContinueFlag(false);
    }
  }
  p.SetBreakFlag(false);
}

// ---- exceptions ----------------------------------------------------------------------

TfsTryStmt::TfsTryStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName)
    : TfsStatement(program, sourcePos, unitName),
      exceptStmt(std::make_unique<TfsStatement>(program, sourcePos, unitName)) {}

TfsTryStmt::~TfsTryStmt() = default;

void TfsTryStmt::Perform() {
  Report();
  if (isExcept) {
    PerformExcept();
  } else {
    PerformFinally();
  }
}

void TfsTryStmt::PerformExcept() {
  try {
    WithOutOfMemoryAsException([this] { PerformList(); });
  } catch (const Exception& e) {
    program_->SetVariableValue("ExceptionClassName", Variant(e.ClassName()));
    program_->SetVariableValue("ExceptionMessage", Variant(e.Message()));
    exceptStmt->Perform();
  }
}

void TfsTryStmt::PerformFinally() {
  // The finally branch runs with the loop and routine flags cleared, so a
  // break, continue or exit in the protected part does not cut it short;
  // afterwards they are set again (as are any the branch itself set).
  TfsScript& p = *program_;
  auto runFinally = [&] {
    const bool brk = p.BreakFlag(), cont = p.ContinueFlag(), ext = p.ExitFlag();
    p.SetBreakFlag(false);
    p.SetContinueFlag(false);
    p.SetExitFlag(false);
    exceptStmt->Perform();
    p.SetBreakFlag(brk || p.BreakFlag());
    p.SetContinueFlag(cont || p.ContinueFlag());
    p.SetExitFlag(ext || p.ExitFlag());
  };
  try {
    PerformList();
  } catch (...) {
    runFinally();
    throw;
  }
  runFinally();
}

void TfsBreakStmt::Perform() { program_->SetBreakFlag(true); }

void TfsContinueStmt::Perform() { program_->SetContinueFlag(true); }

void TfsExitStmt::Perform() {
  Report();
  program_->SetExitFlag(true);
}

TfsWithStmt::~TfsWithStmt() = default;

void TfsWithStmt::Perform() {
  PerformList();
  variable->WriteValue(designator->ReadValue());
}

}  // namespace kx
