// Performing statements.
#include "engine/runtime/fs_istatements.h"

#include <typeinfo>

#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iexpression_ops.h"
#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_inative.h"
#include "platform/exceptions.h"

namespace kx {

TfsStatement::TfsStatement(TfsScript* program, std::string_view sourcePos,
                           std::string_view unitName)
    : program_(program), sourcePos_(sourcePos), unitName_(unitName) {}

TfsStatement::~TfsStatement() = default;

void TfsStatement::PerformList() { PerformEntries(); }

void TfsStatement::ReportRunLine() { program_->NotifyRunLine(unitName_.View(), sourcePos_.View()); }

// ---- assignments ------------------------------------------------------------------

TfsAssignmentStmt::~TfsAssignmentStmt() = default;

// Works out once, from the designator and expression that must already be set, which shortcuts
// each later Perform may take. A pointer left null means that its shortcut does not apply.
void TfsAssignmentStmt::PrepareAssignment() {
  target_ = designator->DirectTarget();
  source_ = expression->DirectSource();
  // An operator root reads the same as the expression, one call shorter.
  if (!source_) source_ = expression->Root();
  auto* var = ObjectCast<TfsVariable>(target_);
  // Set only when the target's value may be read straight from the variable: no hook has to run,
  // and a pure source cannot change the value between its reading and its use.
  if (var && !var->HasGetVarValueHook() && expression->Root()->IsPure()) targetStored_ = &var->Value();
  // Exact kinds only: these write a string Variant unchanged.
  const std::type_info& kind = typeid(*target_);
  const bool storesStrings = kind == typeid(TfsStringVariable) || kind == typeid(TfsParamItem) ||
                             (kind == typeid(TfsVariable) && target_->Type() == fvtVariant);
  if (storesStrings) appendTarget_ = target_;
  if (kind == typeid(TfsVariable) && target_->Type() == fvtInt) intTarget_ = target_;
  if (kind == typeid(TfsArrayDesignator)) {
    auto* element = static_cast<TfsArrayDesignator*>(target_);
    // Both element fields go together: without a direct index the element is written like any
    // other target.
    elementIndex_ = element->DirectIndex();
    if (elementIndex_) elementTarget_ = element;
  }
  sourceNode_ = expression->Root();
  sourceStored_ = sourceNode_->StoredValue();
}

// Drops the wrappers once their useful parts are known. The root moves to tree_, which keeps the
// nodes behind sourceNode_ alive, and the designator stays if it is itself the target, since
// target_ would otherwise dangle.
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
    // A null return means that the integer is in `value`; otherwise the result is the Variant
    // pointed to, which may lie in `scratch`, so `scratch` has to live until the store.
    if (const Variant* v = sourceNode_->EvalInt(value, scratch)) {
      Store(*v);
    } else {
      StoreInt(value);
    }
    return;
  }
  Store(SourceValue(scratch));
}

// Performs target := target K source for one operator fixed at compile time. With `i += 5` and i
// at 10, x is 10, y is 5, and 15 goes to StoreInt without a Variant being built. Whatever IntOp
// declines ends in fastop::Apply on full Variants.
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
    CombineEvaluated<K>(x, b, y, scratch);
    return;
  }
  CombineGeneral<K>();
}

// Finishes a combination whose source has already been evaluated, so the source is not run a
// second time. As in EvalInt's result, a null `b` means that the operand is the integer `y`.
template <TfsOperatorCode K>
void TfsAssignmentStmt::CombineEvaluated(TfsInt x, const Variant* b, TfsInt y, Variant& scratch) {
  TfsInt r;
  if (!b && fastop::IntOp<K>(x, y, r)) {
    StoreInt(r);
    return;
  }
  // Apply needs a Variant on both sides, so the integer is boxed in the caller's scratch, which
  // outlives the call.
  if (!b) b = &(scratch = TfsExpressionNode::ToVariant(y));
  Store(fastop::Apply<K>(*targetStored_, *b));
}

// The template's body is visible only in this file, so these instantiations provide it to callers
// that see just the declaration.
template void TfsAssignmentStmt::CombineEvaluated<opPlus>(TfsInt, const Variant*, TfsInt, Variant&);
template void TfsAssignmentStmt::CombineEvaluated<opMinus>(TfsInt, const Variant*, TfsInt, Variant&);
template void TfsAssignmentStmt::CombineEvaluated<opMul>(TfsInt, const Variant*, TfsInt, Variant&);

// The route for a target that has no directly readable value or does not hold an integer at the
// moment. The target is read before the source is evaluated.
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

// Appends to a string variable without building a new string. False is returned only before the
// source has been read, so the caller can start over on the general path; after that point the
// method must finish the assignment itself, or the source would run twice.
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
    // If s is 'ab' and the source sets s to 'x' and returns 'c', the addresses differ and 'ab' +
    // 'c' is written, so the value read first wins.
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

// Division has no integer lane: both operands are read as Variants, the target first, and the
// quotient is written back through the target.
void TfsAssignDivStmt::Perform() {
  Report();
  Variant a = target_->ReadValue();
  Variant b = source_->ReadValue();
  target_->WriteValue(a / b);
}

namespace {

std::unique_ptr<TfsAssignmentStmt> AssignmentOf(char op, TfsScript* program, std::string_view pos,
                                                std::string_view unit) {
  switch (op) {
    case '+': return std::make_unique<TfsAssignPlusStmt>(program, pos, unit);
    case '-': return std::make_unique<TfsAssignMinusStmt>(program, pos, unit);
    case '*': return std::make_unique<TfsAssignMulStmt>(program, pos, unit);
    case '/': return std::make_unique<TfsAssignDivStmt>(program, pos, unit);
    default: return std::make_unique<TfsAssignmentStmt>(program, pos, unit);
  }
}

}  // namespace

std::unique_ptr<TfsAssignmentStmt> MakeAssignment(std::string_view op, TfsScript* program,
                                                  std::string_view sourcePos, std::string_view unitName,
                                                  std::unique_ptr<TfsDesignator> designator,
                                                  std::unique_ptr<TfsExpression> expression) {
  // An operator that is empty or longer than one character is taken as ' ', the plain assignment.
  const char code = op.size() == 1 ? op[0] : ' ';
  auto s = AssignmentOf(code, program, sourcePos, unitName);
  s->designator = std::move(designator);
  s->expression = std::move(expression);
  s->PrepareAssignment();
  // The shapes with a class of their own; the same fields, prepared again.
  std::unique_ptr<TfsAssignmentStmt> special;
  // The order runs from the narrowest shape to the widest. For an Integer variable i, `i += 1` has
  // a stored source and gets TfsIntAddStmt, while `i *= 2` skips that branch and gets
  // TfsIntMulByStmt. Division matches none of them and keeps the statement built first.
  if (code == ' ' && s->elementTarget_ && s->sourceStored_) {
    special = std::make_unique<TfsStoreElementStmt>(program, sourcePos, unitName);
  } else if (code == ' ' && s->intTarget_) {
    special = std::make_unique<TfsIntAssignStmt>(program, sourcePos, unitName);
  } else if (s->intTarget_ && s->targetStored_ && s->sourceStored_ && (code == '+' || code == '-')) {
    if (code == '+') special = std::make_unique<TfsIntAddStmt>(program, sourcePos, unitName);
    if (code == '-') special = std::make_unique<TfsIntSubStmt>(program, sourcePos, unitName);
  } else if (s->intTarget_ && s->targetStored_) {
    if (code == '+') special = std::make_unique<TfsIntAddToStmt>(program, sourcePos, unitName);
    if (code == '-') special = std::make_unique<TfsIntSubFromStmt>(program, sourcePos, unitName);
    if (code == '*') special = std::make_unique<TfsIntMulByStmt>(program, sourcePos, unitName);
  }
  if (!special) return s;
  // Only the two owned trees move over. The pointers worked out for `s` stay behind and are freed
  // with it, hence the second preparation.
  special->designator = std::move(s->designator);
  special->expression = std::move(s->expression);
  special->PrepareAssignment();
  return special;
}

// ---- calls ---------------------------------------------------------------------------

TfsCallStmt::~TfsCallStmt() = default;

// A bare call tells the designator that its result is not needed. With "+" or "-" the designator
// is read and then written with its value changed by 1, so 4 becomes 5 or 3; any other modificator
// does nothing.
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

// Recognises a call with exactly two arguments to a routine that has a nonzero stepSign, and whose
// first argument is a designator. On false the designator is still owned here, so
// MakeCallStatement can hand it to an ordinary call.
bool TfsStepStmt::Prepare() {
  TfsDesignator* d = designator.get();
  if (!d || typeid(*d) != typeid(TfsDesignator) || d->IsLateBound() || d->Count() != 1) return false;
  TfsDesignatorItem& part = *d->Part(0);
  auto* routine = ObjectCast<TfsMethodHelper>(part.target);
  if (!routine || routine->stepSign == 0 || routine->Count() != 2 || part.Count() != 2) return false;
  variable_ = ObjectCast<TfsExpression>(part.Arg(0));
  step_ = ObjectCast<TfsExpression>(part.Arg(1));
  if (!variable_ || !step_ || !ObjectCast<TfsDesignatorNode>(variable_->Root())) return false;
  down_ = routine->stepSign < 0;
  stepStored_ = step_->Root()->StoredValue();
  const TfsCustomVariable* plain = static_cast<TfsDesignatorNode*>(variable_->Root())->PlainVariable();
  // The direct lane writes the variable's Value itself, so it is limited to this exact class, to
  // Integer, and to variables without a read hook.
  if (plain && typeid(*plain) == typeid(TfsVariable) && plain->Type() == fvtInt &&
      !plain->HasGetVarValueHook()) {
    intTarget_ = const_cast<TfsCustomVariable*>(plain);
  }
  return true;
}

void TfsStepStmt::Perform() {
  Report();
  if (intTarget_ && stepStored_) {
    const Variant& a = intTarget_->Value();
    const Variant& b = *stepStored_;
    // The types are tested on each run because the stored values may have changed since Prepare. A
    // read-only variable is left to the WriteValue in Step.
    if (a.Type() == varInteger && b.Type() == varInteger && !intTarget_->IsReadOnly()) {
      const TfsInt x{a.AsInteger(), false}, y{b.AsInteger(), false};
      TfsInt r;
      const bool done = down_ ? fastop::IntOp<opMinus>(x, y, r) : fastop::IntOp<opPlus>(x, y, r);
      // A wide result must not be cut to 32 bits; Step computes it again with Variants.
      if (done && !r.wide) {
        intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(r.value));
        return;
      }
    }
  }
  Step();
}

// Reads the variable before the step and writes through the expression, so this also serves
// targets that are not plain variables.
void TfsStepStmt::Step() {
  Variant x = variable_->ReadValue();
  Variant n = step_->ReadValue();
  variable_->WriteValue(down_ ? fastop::Apply<opMinus>(x, n) : fastop::Apply<opPlus>(x, n));
}

// Every call is first tried as a step. The designator is moved in for the test and moved out again
// when Prepare refuses it.
std::unique_ptr<TfsCallStmt> MakeCallStatement(TfsScript* program, std::string_view sourcePos,
                                               std::string_view unitName,
                                               std::unique_ptr<TfsDesignator> designator) {
  auto step = std::make_unique<TfsStepStmt>(program, sourcePos, unitName);
  step->designator = std::move(designator);
  if (step->Prepare()) return step;
  auto call = std::make_unique<TfsCallStmt>(program, sourcePos, unitName);
  call->designator = std::move(step->designator);
  return call;
}

// ---- conditions ----------------------------------------------------------------------

void TfsConditionForm::Prepare(TfsExpressionNode* root) {
  // General remains unless every pointer a shorter form needs is found below. Those forms keep
  // addresses, not copies, so a later test sees the current values.
  form_ = Form::General;
  if (auto* op = ObjectCast<TfsOperatorNode>(root); op && fastop::IsComparison(op->Op())) {
    const Variant* left = root->Left() ? root->Left()->StoredValue() : nullptr;
    const Variant* right = root->Right() ? root->Right()->StoredValue() : nullptr;
    if (left && right) {
      a_ = left;
      b_ = right;
      orders_ = 0;
      // Bit order + 1 is set for each outcome that satisfies the operator. For less-or-equal, the
      // orders -1 and 0 hold, which sets bits 0 and 1 and gives 3.
      for (int order = -1; order <= 1; ++order) {
        if (fastop::OrderedBy(op->Op(), order)) orders_ |= static_cast<std::uint8_t>(1u << (order + 1));
      }
      form_ = Form::Compare;
    }
    return;
  }
  auto* node = ObjectCast<TfsDesignatorNode>(root);
  auto* element = node ? ObjectCast<TfsArrayDesignator>(node->DirectTarget()) : nullptr;
  if (const Variant* index = element ? element->DirectIndex() : nullptr) {
    a_ = index;
    b_ = &element->RefItem()->Value();
    form_ = Form::Element;
  }
}

TfsConditionalStmt::~TfsConditionalStmt() = default;

// The node tree outlives its wrapper by moving to tree_, so pointers into it stay good.
void TfsConditionalStmt::Compact() {
  if (condition) {
    tree_ = condition->TakeRoot();
    condition.reset();
  }
}

// The else branch exists from the start, as an empty list if nothing is added, so Perform needs no
// null test.
TfsIfStmt::TfsIfStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName)
    : TfsConditionalStmt(program, sourcePos, unitName),
      elseStmt(std::make_unique<TfsStatement>(program, sourcePos, unitName)) {}

TfsIfStmt::~TfsIfStmt() = default;

void TfsIfStmt::Perform() {
  Report();
  if (Test()) {
    PerformBody();
  } else {
    elseStmt->TfsStatement::Perform();  // always a plain list
  }
}

TfsCaseSelector::~TfsCaseSelector() = default;

bool TfsCaseSelector::Check(const Variant& value) const { return setExpression->HasMember(value); }

TfsCaseStmt::TfsCaseStmt(TfsScript* program, std::string_view sourcePos,
                         std::string_view unitName)
    : TfsConditionalStmt(program, sourcePos, unitName),
      elseStmt(std::make_unique<TfsStatement>(program, sourcePos, unitName)) {}

TfsCaseStmt::~TfsCaseStmt() = default;

// The selecting value is computed once, before the line is reported. The first selector that
// contains it runs and ends the statement, so later overlapping selectors are not tried. Every
// entry must be a TfsCaseSelector, because the cast is unchecked.
void TfsCaseStmt::Perform() {
  Variant value = ConditionValue();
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
    PerformEntries();
    // One test covers the three flags on the common path. Break and exit leave before the
    // condition is evaluated, while continue is cleared and still goes on to the condition.
    if (p.AnyControlFlag()) [[unlikely]] {
      if (p.BreakFlag() || p.ExitFlag()) break;
      p.SetContinueFlag(false);
    }
    bool value = Test();
    // With `inverse` set, the loop ends when the condition is false instead of when it is true.
    if (inverse ? !value : value) break;
  }
  // Break ends here, at the innermost loop. The exit flag is left set so that enclosing loops stop
  // as well.
  p.SetBreakFlag(false);
}

TfsWhileStmt::~TfsWhileStmt() = default;

void TfsWhileStmt::Perform() {
  Report();
  TfsScript& p = *program_;
  while (Test()) {
    // Asked on every pass, so even a loop with an empty body can be stopped.
    p.CheckStop();
    PerformEntries();
    if (p.AnyControlFlag()) [[unlikely]] {
      if (p.BreakFlag() || p.ExitFlag()) break;
      p.SetContinueFlag(false);
    }
  }
  p.SetBreakFlag(false);
}

TfsForStmt::~TfsForStmt() = default;

void TfsForStmt::Compact() {
  if (beginValue) {
    first_ = beginValue->TakeRoot();
    beginValue.reset();
  }
  if (endValue) {
    last_ = endValue->TakeRoot();
    endValue.reset();
  }
}

// Both bounds are evaluated once, the first before the last, and before the line is reported.
// Either may come from the compacted root or from the original expression, depending on whether
// Compact has run.
void TfsForStmt::Perform() {
  const std::int32_t first = (first_ ? first_->ReadValue() : beginValue->ReadValue()).ToInteger();
  const std::int32_t last = (last_ ? last_->ReadValue() : endValue->ReadValue()).ToInteger();
  Report();
  TfsScript& p = *program_;
  // The pass count is fixed here: the body may change the variable.
  std::int64_t passes = down ? std::int64_t{first} - last + 1 : std::int64_t{last} - first + 1;
  // Kept in 64 bits because the step after a last pass at 2147483647 gives 2147483648, which 32
  // bits cannot hold. Bounds 1 and 10 give 10 passes; 5 up to 4 gives 0 and leaves the variable
  // untouched.
  std::int64_t value = first;
  const std::int64_t step = down ? -1 : 1;
  for (std::int64_t pass = 0; pass < passes; ++pass, value += step) {
    p.CheckStop();
    // Written afresh from `value` on each pass, so a change made by the body lasts only until the
    // next pass.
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

// Failed allocations are first turned into EOutOfMemory so that the script can take them too. Only
// Exception is caught; anything else travels on. An exception raised inside the except branch is
// not caught here again.
void TfsTryStmt::PerformExcept() {
  try {
    WithOutOfMemoryAsException([this] { PerformList(); });
  } catch (const Exception& e) {
    // Both variables are set before the branch runs, since that is where the script reads them.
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
    // After a break in the protected part, `brk` is true, the branch runs with the flag down, and
    // the flag is raised again so the surrounding loop still ends.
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
    // Runs for anything thrown, a stop request included. If the branch itself throws, that
    // exception replaces the one in flight, as the rethrow is not reached.
    runFinally();
    throw;
  }
  runFinally();
}

// Only raises a flag; the innermost loop sees it after its body returns, leaves, and clears it.
void TfsBreakStmt::Perform() { program_->SetBreakFlag(true); }

void TfsContinueStmt::Perform() { program_->SetContinueFlag(true); }

void TfsExitStmt::Perform() {
  Report();
  // Loops leave on this flag without clearing it; TfsProcVariable::Call clears it when the routine
  // ends.
  program_->SetExitFlag(true);
}

TfsWithStmt::~TfsWithStmt() = default;

// The designator is read after the statement's own entries have run, so the stored value reflects
// whatever they changed.
void TfsWithStmt::Perform() {
  PerformList();
  variable->WriteValue(designator->ReadValue());
}

}  // namespace kx
