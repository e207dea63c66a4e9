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

  // A plain statement performs its entries.
  virtual void Perform();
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
  // StoreInt's way through the target's WriteValue.
  [[gnu::noinline]] void WriteInt(TfsInt value) { target_->WriteValue(TfsExpressionNode::ToVariant(value)); }
  // x := x op e: the target's value combined with the source's by the
  // operator, integers on the integer lane.
  template <TfsOperatorCode K>
  [[gnu::always_inline]] inline void Combine();
  template <TfsOperatorCode K>
  [[gnu::noinline]] void CombineGeneral();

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

class TfsCallStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsCallStmt() override;
  void Perform() override;

  std::unique_ptr<TfsDesignator> designator;
  std::string modificator;  // "", "+" or "-"
};

// Entries: the then branch.
class TfsIfStmt : public TfsStatement {
 public:
  TfsIfStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsIfStmt() override;
  void Perform() override;

  std::unique_ptr<TfsExpression> condition;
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
class TfsCaseStmt : public TfsStatement {
 public:
  TfsCaseStmt(TfsScript* program, std::string_view sourcePos, std::string_view unitName);
  ~TfsCaseStmt() override;
  void Perform() override;

  std::unique_ptr<TfsExpression> condition;
  std::unique_ptr<TfsStatement> elseStmt;
};

// Entries: the loop body.
class TfsRepeatStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsRepeatStmt() override;
  void Perform() override;

  std::unique_ptr<TfsExpression> condition;
  bool inverse = false;  // leave when the condition is false
};

class TfsWhileStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsWhileStmt() override;
  void Perform() override;

  std::unique_ptr<TfsExpression> condition;
};

class TfsForStmt : public TfsStatement {
 public:
  using TfsStatement::TfsStatement;
  ~TfsForStmt() override;
  void Perform() override;

  std::unique_ptr<TfsExpression> beginValue;
  bool down = false;
  std::unique_ptr<TfsExpression> endValue;
  TfsCustomVariable* variable = nullptr;  // not owned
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
