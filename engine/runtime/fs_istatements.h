// Statements: a compiled program is a tree of them. Every statement is an
// item list whose entries are its nested statements; performing a plain
// statement performs its entries in order, which makes it the container
// of the main block, compound bodies and else/except/finally branches.
//
// Loops and routines are left through three flags of the statement's
// program (break, continue, exit): a list stops after an entry that set
// one, and the loop or routine that the flag is meant for clears it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iexpression_ops.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iitemlist.h"
#include "engine/runtime/fs_ishorttext.h"
#include "engine/runtime/fs_itypes.h"
#include "platform/variant/variant.h"

namespace kx {

class TfsCustomVariable;

class TfsStatement : public TfsItemList {
 public:
  TfsStatement(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsStatement() override;

  // A plain statement performs its entries. Inline, so that a routine's
  // call performs its main block without a call of its own.
  virtual void Perform() { PerformBody(); }
  // Called by the compiler once the statement is complete and prepared:
  // lets go of what only building it needed. A program holds a statement
  // for nearly every line, so what each keeps for nothing adds up.
  virtual void Compact() {}

  TfsScript& Program() const { return *program_; }
  std::string_view SourcePos() const { return sourcePos_.View(); }
  std::string_view UnitName() const { return unitName_.View(); }
  TfsStatement* Statement(std::size_t i) const { return static_cast<TfsStatement*>(Entry(i)); }
  void Add(std::unique_ptr<TfsStatement> statement) { Append(std::move(statement)); }

 protected:
  // Performs the entries, stopping after one that set a control flag.
  void PerformList();
  // PerformList inline, for the loops whose bodies are mostly blocks
  // (while and repeat): their passes make no call for the walk.
  [[gnu::always_inline]] void PerformEntries() {
    TfsScript& p = *program_;
    // A statement's list does not change while it runs.
    const Slot* slots = Slots();
    for (std::size_t i = 0, n = Count(); i < n; ++i) {
      static_cast<TfsStatement*>(slots[i].get())->Perform();
      if (p.AnyControlFlag()) return;
    }
  }
  // PerformList for a loop's or branch's body, which is mostly a single
  // statement: that one is performed without the list's walk (the caller
  // tests the flags it may have set).
  void PerformBody() {
    if (Count() == 1) {
      Statement(0)->Perform();
    } else {
      PerformList();
    }
  }
  // Tells the script (and a stop request) that this statement runs.
  void Report() {
    if (program_->RunLineWanted()) [[unlikely]] ReportRunLine();
  }
  // Report's call of the listeners, kept out of line so that performing a
  // statement saves no registers for it.
  [[gnu::noinline]] void ReportRunLine();

  TfsScript* program_;  // not owned: the scope that owns this statement

 private:
  // A program has a statement per line or more: short texts in place.
  TfsShortText sourcePos_;
  TfsShortText unitName_;
};

class TfsAssignmentStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsAssignmentStmt() override;
  // The general way, which the statements MakeAssignment chooses for
  // common shapes fall back to.
  void Perform() override;
  // After the designator and expression are set: picks the item to write
  // and the item to read, skipping the wrappers when they add nothing.
  void PrepareAssignment();
  // The wrappers go: the statement keeps the expression's tree alone
  // (expression is null from here on), and the designator only when the
  // target is not a plain variable or parameter (else designator is null).
  // Together they would be more than half of an assignment.
  void Compact() override;

  std::unique_ptr<TfsDesignator> designator;
  std::unique_ptr<TfsExpression> expression;

 protected:
  // Reads what PrepareAssignment found to choose a class.
  friend std::unique_ptr<TfsAssignmentStmt> MakeAssignment(std::string_view, TfsScript*, std::string_view,
                                                           std::string_view, std::unique_ptr<TfsDesignator>,
                                                           std::unique_ptr<TfsExpression>);

  // The target's current value for a compound assignment: in place when
  // nothing the source does can change it.
  const Variant& TargetValue(Variant& scratch) {
    if (targetStored_) return *targetStored_;
    scratch = target_->ReadValue();
    return scratch;
  }

  // The source's value: in place when it is a stored leaf (a constant, a
  // plain variable or parameter), else read into `scratch`.
  const Variant& SourceValue(Variant& scratch) {
    if (sourceStored_) return *sourceStored_;
    scratch = source_->ReadValue();
    return scratch;
  }
  // Writes `value` to the target. An integer that fits 32 bits goes into
  // an integer variable as TfsVariable::WriteValue would store it, without
  // the virtual call.
  [[gnu::always_inline]] void Store(const Variant& value) {
    if (elementTarget_ && elementTarget_->StoreAt(*elementIndex_, value)) return;
    if (intTarget_ && !intTarget_->IsReadOnly()) {
      if (value.Type() == varInteger) {
        intTarget_->Value() = value;
        return;
      }
      if (value.Type() == varInt64 && value.AsInt64() >= INT32_MIN && value.AsInt64() <= INT32_MAX) {
        intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(value.AsInt64()));
        return;
      }
    }
    target_->WriteValue(value);
  }
  // Writes an integer of the integer lane, as Store would write its Variant.
  [[gnu::always_inline]] void StoreInt(TfsInt value) {
    if (intTarget_ && !intTarget_->IsReadOnly() && value.value >= INT32_MIN && value.value <= INT32_MAX) {
      intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(value.value));
      return;
    }
    WriteInt(value);
  }
  // What the general way stores once the source was evaluated on the
  // integer lane (`v` null with `value` set, else its value).
  [[gnu::noinline]] void StoreEvaluated(const Variant* v, TfsInt value) {
    if (v) {
      Store(*v);
    } else {
      StoreInt(value);
    }
  }
  // StoreInt's way through the target's WriteValue.
  [[gnu::noinline]] void WriteInt(TfsInt value) { target_->WriteValue(TfsExpressionNode::ToVariant(value)); }
  // x := x op e: the target's value combined with the source's by the
  // operator, integers on the integer lane.
  template <TfsOperatorCode K>
  [[gnu::always_inline]] inline void Combine();
  template <TfsOperatorCode K>
  [[gnu::noinline]] void CombineGeneral();
  // Combine once the target gave `x` and the source was evaluated on the
  // integer lane (`b` null with `y` set, else its value).
  template <TfsOperatorCode K>
  [[gnu::noinline]] void CombineEvaluated(TfsInt x, const Variant* b, TfsInt y, Variant& scratch);

  TfsCustomVariable* target_ = nullptr;
  TfsCustomVariable* source_ = nullptr;
  const Variant* targetStored_ = nullptr;  // not owned
  const Variant* sourceStored_ = nullptr;  // not owned
  TfsExpressionNode* sourceNode_ = nullptr;  // not owned: the expression's root
  std::unique_ptr<TfsExpressionNode> tree_;  // the expression's tree once Compact took it
  TfsCustomVariable* intTarget_ = nullptr;  // not owned: target_ when a plain integer variable
  // The target when writing a string to it stores that string as it is,
  // so that `x := x + text` may extend the stored string in place.
  TfsCustomVariable* appendTarget_ = nullptr;  // not owned
  // The target when it is an element of a one-dimensional array with a
  // stored index (TfsArrayDesignator::DirectIndex), written without the
  // designator's dispatch.
  TfsArrayDesignator* elementTarget_ = nullptr;  // not owned
  const Variant* elementIndex_ = nullptr;        // not owned
};

// x := x op e, folded by the compiler.
class TfsAssignPlusStmt : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override;

 private:
  // x := x + text on a stored string; false when the general path must run.
  bool AppendInPlace();
};
class TfsAssignMinusStmt : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override;
};
class TfsAssignMulStmt : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override;
};
class TfsAssignDivStmt : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override;
};

// ---- shapes of assignment performed without the general way ---------------
// Chosen by MakeAssignment for the shapes scripts write most. Each checks
// the kinds of the values it meets every time and hands anything else to
// the general way of its base (its Perform), so what a script sees does
// not depend on which class performs it. The shortcut is taken only while
// nobody listens to run lines (Report would do nothing); otherwise the
// base reports and performs.

// a[i] := c: an element of a one-dimensional array variable at a stored
// integer index (a constant, a plain variable) set to a stored value.
class TfsStoreElementStmt final : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override {
    if (!program_->RunLineWanted() && elementTarget_->StoreAt(*elementIndex_, *sourceStored_)) [[likely]] {
      return;
    }
    TfsAssignmentStmt::Perform();
  }
};

// v := e on an integer variable: e on the integer lane, and an Integer
// result (or an Integer stored leaf) stored in place.
class TfsIntAssignStmt final : public TfsAssignmentStmt {
 public:
  using TfsAssignmentStmt::TfsAssignmentStmt;
  void Perform() override {
    if (program_->RunLineWanted() || intTarget_->IsReadOnly()) [[unlikely]] {
      TfsAssignmentStmt::Perform();
      return;
    }
    TfsInt value;
    Variant scratch;
    const Variant* v = sourceNode_->EvalInt(value, scratch);
    if (!v && varfast::FitsInt32(value.value)) [[likely]] {
      intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(value.value));
      return;
    }
    StoreEvaluated(v, value);
  }
};

// v := v + w and v := v - w on an integer variable, w stored (a constant,
// a plain variable or parameter): two Integers whose result stays in 32
// bits are added on the integer lane and stored in place.
template <TfsOperatorCode K, class General>
class TfsIntStepStmt final : public General {
 public:
  using General::General;
  void Perform() override {
    TfsInt x, y, r;
    const Variant& a = *this->targetStored_;
    const Variant& b = *this->sourceStored_;
    if (a.Type() == varInteger && b.Type() == varInteger && !this->intTarget_->IsReadOnly() &&
        !this->program_->RunLineWanted()) [[likely]] {
      x = {a.AsInteger(), false};
      y = {b.AsInteger(), false};
      if (fastop::IntOp<K>(x, y, r) && !r.wide) {
        this->intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(r.value));
        return;
      }
    }
    General::Perform();
  }
};
using TfsIntAddStmt = TfsIntStepStmt<opPlus, TfsAssignPlusStmt>;
using TfsIntSubStmt = TfsIntStepStmt<opMinus, TfsAssignMinusStmt>;

// v := v + e, v - e and v * e on an integer variable when e cannot change
// v (no calls, only stored leaves and operators): e is evaluated on the
// integer lane and combined in registers.
template <TfsOperatorCode K, class General>
class TfsIntCombineStmt final : public General {
 public:
  using General::General;
  void Perform() override {
    const Variant& a = *this->targetStored_;
    if (a.Type() != varInteger || this->program_->RunLineWanted()) [[unlikely]] {
      General::Perform();
      return;
    }
    const TfsInt x{a.AsInteger(), false};
    TfsInt y, r;
    Variant scratch;
    const Variant* b = this->sourceNode_->EvalInt(y, scratch);
    // As StoreInt: a result that fits 32 bits is stored as an Integer, also
    // from a 64-bit operand.
    if (!b && fastop::IntOp<K>(x, y, r) && varfast::FitsInt32(r.value) && !this->intTarget_->IsReadOnly())
        [[likely]] {
      this->intTarget_->Value() = Variant::FromInteger(static_cast<std::int32_t>(r.value));
      return;
    }
    this->template CombineEvaluated<K>(x, b, y, scratch);
  }
};
using TfsIntAddToStmt = TfsIntCombineStmt<opPlus, TfsAssignPlusStmt>;
using TfsIntSubFromStmt = TfsIntCombineStmt<opMinus, TfsAssignMinusStmt>;
using TfsIntMulByStmt = TfsIntCombineStmt<opMul, TfsAssignMulStmt>;

// The assignment statement for FoldSelfAssignment's answer `op` (" ", "+",
// "-", "*" or "/"), given its designator and expression and prepared, of
// the class that performs its shape fastest.
std::unique_ptr<TfsAssignmentStmt> MakeAssignment(std::string_view op, TfsScript* program,
                                                  std::string_view sourcePos, std::string_view unitName,
                                                  std::unique_ptr<TfsDesignator> designator,
                                                  std::unique_ptr<TfsExpression> expression);

class TfsCallStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsCallStmt() override;
  void Perform() override;

  std::unique_ptr<TfsDesignator> designator;
  std::string modificator;  // "", "+" or "-"
};

// Inc(x[, n]) and Dec(x[, n]) of the standard module, without the call:
// x is read, then n; n is added to x or taken from it by the Variant's
// rules, and the result is written back through x, as the routine and its
// var parameter do. An Integer variable with an Integer step whose result
// stays in 32 bits is changed in place.
class TfsStepStmt final : public TfsCallStmt {
 public:
  using TfsCallStmt::TfsCallStmt;
  void Perform() override;
  // `designator` as Inc or Dec of the standard module with both arguments
  // (the compiler fills in the default); false for any other call.
  bool Prepare();

 private:
  TfsExpression* variable_ = nullptr;           // not owned: the first argument
  TfsExpression* step_ = nullptr;               // not owned: the second argument
  TfsCustomVariable* intTarget_ = nullptr;      // not owned: x when a plain Integer variable
  const Variant* stepStored_ = nullptr;         // not owned: n when a stored leaf
  bool down_ = false;                           // Dec

  // The general way, after Report.
  void Step();
};

// The statement for a call: a TfsStepStmt for Inc and Dec, else a
// TfsCallStmt.
std::unique_ptr<TfsCallStmt> MakeCallStatement(TfsScript* program, std::string_view sourcePos,
                                               std::string_view unitName,
                                               std::unique_ptr<TfsDesignator> designator);

// How an if, while or repeat reads its condition: in general by the
// expression's EvalCondition. Two shapes that loops test on every pass are
// read from the stored values themselves as long as these hold what the
// shape expects, and by the general way otherwise: a comparison of two
// stored leaves holding Integers (j <= Limit), and an element of a
// one-dimensional array at a stored index (if flags[i]).
class TfsConditionForm {
 public:
  // Picks the form for a condition's tree (the general one when none fits).
  void Prepare(TfsExpressionNode* root);
  [[gnu::always_inline]] bool Eval(TfsExpressionNode* root) const {
    switch (form_) {
      case Form::Compare:
        if (a_->Type() == varInteger && b_->Type() == varInteger) {
          const std::int32_t x = a_->AsInteger(), y = b_->AsInteger();
          return ((orders_ >> ((x > y) - (x < y) + 1)) & 1u) != 0;
        }
        break;
      case Form::Element:
        if (a_->Type() == varInteger) {
          if (const Variant* e = b_->FindElement(a_->AsInteger())) return TfsExpressionNode::Truth(*e);
        }
        break;
      case Form::General: break;
    }
    return root->EvalCondition();
  }
  bool IsGeneral() const { return form_ == Form::General; }

 private:
  enum class Form : std::uint8_t { General, Compare, Element };
  // Compare: the two operands; Element: the index, and the array
  // variable's stored value. Not owned: values inside items.
  const Variant* a_ = nullptr;
  const Variant* b_ = nullptr;
  Form form_ = Form::General;
  // Compare: bit k holds when the comparison is true for the order k - 1
  // (less, equal, greater), taken from the operator.
  std::uint8_t orders_ = 0;
};

// A statement that tests a condition: if, while, repeat and case. The
// compiler sets `condition` and calls PrepareCondition; Compact then keeps
// the condition's tree alone (`condition` is null from there on), which is
// all the statement reads when it runs. A program has thousands of
// conditions, and the expression around each tree was larger than it.
class TfsConditionalStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsConditionalStmt() override;
  // Once the condition is set: takes its tree and chooses how it is read.
  // A statement is performed only after this.
  void PrepareCondition() {
    root_ = condition->Root();
    conditionForm_.Prepare(root_);
  }
  void Compact() override;
  const TfsConditionForm& ConditionForm() const { return conditionForm_; }
  // The condition's tree, before and after Compact.
  TfsExpressionNode* ConditionRoot() const { return root_; }

  std::unique_ptr<TfsExpression> condition;

 protected:
  [[gnu::always_inline]] bool Test() const { return conditionForm_.Eval(root_); }
  Variant ConditionValue() const { return root_->ReadValue(); }

 private:
  TfsExpressionNode* root_ = nullptr;         // in `condition`, or in tree_ after Compact
  std::unique_ptr<TfsExpressionNode> tree_;  // the condition's tree once Compact took it
  TfsConditionForm conditionForm_;
};

// Entries: the then branch.
class TfsIfStmt : public TfsConditionalStmt {
 public:
  TfsIfStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsIfStmt() override;
  void Perform() override;

  std::unique_ptr<TfsStatement> elseStmt;
};

// Entries: the statements run when the selector's set holds the value.
class TfsCaseSelector : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsCaseSelector() override;
  bool Check(const Variant& value) const;

  std::unique_ptr<TfsSetExpression> setExpression;
};

// Entries: the selectors (TfsCaseSelector).
class TfsCaseStmt : public TfsConditionalStmt {
 public:
  TfsCaseStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsCaseStmt() override;
  void Perform() override;

  std::unique_ptr<TfsStatement> elseStmt;
};

// Entries: the loop body.
class TfsRepeatStmt : public TfsConditionalStmt {
 public:
  using TfsConditionalStmt::TfsConditionalStmt;
  ~TfsRepeatStmt() override;
  void Perform() override;

  bool inverse = false;  // leave when the condition is false
};

class TfsWhileStmt : public TfsConditionalStmt {
 public:
  using TfsConditionalStmt::TfsConditionalStmt;
  ~TfsWhileStmt() override;
  void Perform() override;
};

class TfsForStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsForStmt() override;
  void Perform() override;
  // The bounds keep their trees alone: beginValue and endValue are null
  // from here on.
  void Compact() override;

  std::unique_ptr<TfsExpression> beginValue;
  bool down = false;
  std::unique_ptr<TfsExpression> endValue;
  TfsCustomVariable* variable = nullptr;  // not owned

 private:
  std::unique_ptr<TfsExpressionNode> first_;  // beginValue's tree once Compact took it
  std::unique_ptr<TfsExpressionNode> last_;   // endValue's tree once Compact took it
};

// Entries: the protected statements.
class TfsTryStmt : public TfsStatement {
 public:
  TfsTryStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsTryStmt() override;
  void Perform() override;

  bool isExcept = false;  // try/except; otherwise try/finally
  std::unique_ptr<TfsStatement> exceptStmt;

 private:
  void PerformExcept();
  void PerformFinally();
};

class TfsBreakStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Perform() override;
};

class TfsContinueStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Perform() override;
};

class TfsExitStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  void Perform() override;
};

// Fills a hidden with variable with the object a with clause names.
class TfsWithStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsWithStmt() override;
  void Perform() override;

  std::unique_ptr<TfsDesignator> designator;
  TfsCustomVariable* variable = nullptr;  // not owned: an item of the scope
};

}  // namespace kx
