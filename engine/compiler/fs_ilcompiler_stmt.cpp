// The syntax-tree compiler: statements.
#include "engine/compiler/fs_ilcompiler.h"
#include "engine/compiler/fs_ilcompiler_messages.h"
#include "engine/front/fs_xml.h"
#include "platform/text/ansi.h"

namespace kx {

namespace msg = compiler::msg;


// assignstmt: dsgn expr
void TfsCompiler::CompileAssign(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 2) return;
  // The left side is built first, so when both sides are wrong the error reported is the one on
  // the left.
  std::unique_ptr<TfsDesignator> d = BuildDesignator(*e.Items(0), scope);
  std::unique_ptr<TfsExpression> x = CompileExpression(*e.Items(1), scope);
  if (d->IsReadOnly()) Fail(msg::kLeftSide);
  CheckArgument(*d, *x);
  // Folding needs the target and the expression together, so it runs before both are moved away.
  // The operator it returns tells MakeAssignment which kind of assignment to create.
  const std::string op = x->FoldSelfAssignment(*d);
  std::string scratch;
  auto s = MakeAssignment(op, &scope, PosOf(e, scratch), unitName_, std::move(d), std::move(x));
  Finish(std::move(s), list);
}

// callstmt: dsgn
void TfsCompiler::CompileCall(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 1) return;
  std::string scratch;
  // The designator is built before the statement joins the list, so a
  // failed compile leaves no statement without one.
  std::unique_ptr<TfsDesignator> d = BuildDesignator(*e.Items(0), scope);
  Finish(MakeCallStatement(&scope, PosOf(e, scratch), unitName_, std::move(d)), list);
}

// ifstmt: expr thenstmt [elsestmt]
void TfsCompiler::CompileIf(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 1) return;
  std::string scratch;
  auto s = std::make_unique<TfsIfStmt>(&scope, PosOf(e, scratch), unitName_);
  s->condition = CompileExpression(*e.Items(0), scope);
  s->PrepareCondition();
  // The then and else elements are wrappers whose children are the statements. The then branch is
  // compiled into the if statement itself, the else branch into its separate elseStmt list.
  if (e.Count() > 1) CompileStatements(*e.Items(1), scope, *s);
  if (e.Count() > 2) CompileStatements(*e.Items(2), scope, *s->elseStmt);
  // Joining the list comes last: an exception in the condition or a branch destroys s and leaves
  // no half-built statement in the list.
  Finish(std::move(s), list);
}

// casestmt: expr {caseselector} [statement]; caseselector: set [statement]
void TfsCompiler::CompileCase(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 1) return;
  std::string scratch;
  auto s = std::make_unique<TfsCaseStmt>(&scope, PosOf(e, scratch), unitName_);
  s->condition = CompileExpression(*e.Items(0), scope);
  s->PrepareCondition();
  for (int i = 1; i < e.Count(); ++i) {
    const TfsXMLItem& child = *e.Items(i);
    if (ElementOf(child) != TfsElement::kCaseSelector) {
      // Only a last child that is not a selector is the else branch. With expr, selector,
      // selector, statement the count is 4, so the child at index 3 goes to elseStmt.
      if (i == e.Count() - 1) CompileStatement(child, scope, *s->elseStmt);
      continue;
    }
    SetErrorPos(child);
    // A label with an empty statement matches and does nothing.
    auto selector = std::make_unique<TfsCaseSelector>(&scope, PosOf(child, scratch), unitName_);
    // CompileSet turns a range marker into a null entry, so the label 1, 3..5 yields the entries
    // 1, 3, null, 5.
    if (child.Count() > 0) selector->setExpression = CompileSet(*child.Items(0), scope);
    if (!selector->setExpression) selector->setExpression = std::make_unique<TfsSetExpression>();
    for (int k = 1; k < child.Count(); ++k) CompileStatement(*child.Items(k), scope, *selector);
    // Selectors are added to the case directly instead of through Finish, so their line is
    // recorded here, while selector still owns the position.
    script_.RecordExecutableLine(unitName_, selector->SourcePos());
    s->Add(std::move(selector));
  }
  Finish(std::move(s), list);
}

// forstmt: ident expr [downto] expr [statement]
void TfsCompiler::CompileFor(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 3) return;
  std::string scratch;
  auto s = std::make_unique<TfsForStmt>(&scope, PosOf(e, scratch), unitName_);
  // A failed lookup or an unsuitable loop variable is reported at the identifier, not at the start
  // of the statement.
  SetErrorPos(*e.Items(0));
  TfsCustomVariable* v = FindVariable(scope, AttrOf(*e.Items(0), "text", scratch));
  // Constants are variables too, but a loop must not change them.
  if (!ObjectCast<TfsVariable>(v) || v->IsReadOnly() ||
      !(v->Type() == fvtInt || v->Type() == fvtFloat || v->Type() == fvtVariant)) {
    Fail(msg::kForLoopVariable);
  }
  s->variable = v;
  s->beginValue = CompileExpression(*e.Items(1), scope);
  CheckArgument(*v, *s->beginValue);
  // Index of the end bound; the body follows it. Without downto the bound is child 2 and the body
  // starts at 3; with downto they are 3 and 4.
  int next = 2;
  if (ElementOf(*e.Items(2)) == TfsElement::kDownto) {
    s->down = true;
    next = 3;
  }
  // An identifier, a start value and downto already make three children, so the end bound needs
  // its own test. Without it, s is dropped and nothing joins the list.
  if (next >= e.Count()) return;
  s->endValue = CompileExpression(*e.Items(next), scope);
  CheckArgument(*v, *s->endValue);
  for (int i = next + 1; i < e.Count(); ++i) CompileStatement(*e.Items(i), scope, *s);
  Finish(std::move(s), list);
}

// whilestmt: expr [statement]
void TfsCompiler::CompileWhile(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 1) return;
  std::string scratch;
  auto s = std::make_unique<TfsWhileStmt>(&scope, PosOf(e, scratch), unitName_);
  s->condition = CompileExpression(*e.Items(0), scope);
  s->PrepareCondition();
  for (int i = 1; i < e.Count(); ++i) CompileStatement(*e.Items(i), scope, *s);
  Finish(std::move(s), list);
}

// repeatstmt: {statement} expr
void TfsCompiler::CompileRepeat(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  if (e.Count() < 1) return;
  std::string scratch;
  auto s = std::make_unique<TfsRepeatStmt>(&scope, PosOf(e, scratch), unitName_);
  // The condition is the last child but is compiled before the body, so its errors are reported
  // ahead of those in the body.
  s->condition = CompileExpression(*e.Items(e.Count() - 1), scope);
  s->PrepareCondition();
  for (int i = 0; i + 1 < e.Count(); ++i) CompileStatement(*e.Items(i), scope, *s);
  Finish(std::move(s), list);
}

// trystmt: {statement} (exceptstmt | finallystmt)
void TfsCompiler::CompileTry(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  std::string scratch;
  auto s = std::make_unique<TfsTryStmt>(&scope, PosOf(e, scratch), unitName_);
  for (int i = 0; i < e.Count(); ++i) {
    const TfsXMLItem& child = *e.Items(i);
    const TfsElement kind = ElementOf(child);
    if (kind == TfsElement::kExceptStmt || kind == TfsElement::kFinallyStmt) {
      s->isExcept = kind == TfsElement::kExceptStmt;
      // Both handler kinds fill the same exceptStmt list; isExcept alone tells them apart.
      CompileStatements(child, scope, *s->exceptStmt);
    } else {
      CompileStatement(child, scope, *s);
    }
  }
  Finish(std::move(s), list);
}

// with: dsgn {dsgn} [statement]
void TfsCompiler::CompileWith(const TfsXMLItem& e, TfsScript& scope, TfsStatement& list) {
  std::string scratch;
  const std::size_t added = withList_.size();
  int last = e.Count() - 1;
  // Without a body the last designator stands in its place and is skipped.
  for (int i = 0; i < last; ++i) {
    const TfsXMLItem& child = *e.Items(i);
    if (ElementOf(child) != TfsElement::kDsgn) continue;
    // Designators compiled earlier in this loop are already on withList_, so in "with a, b" the
    // name b is looked up among the members of a first.
    std::unique_ptr<TfsDesignator> d = BuildDesignator(child, scope);
    if (d->Type() != fvtClass && d->Type() != fvtVariant) Fail(msg::kClassTypeRequired);
    std::string name;
    // Leaving a with does not remove its variable from the scope, so a second with in the same
    // scope takes _WithList_1 even after the first has ended. Checking withList_ as well avoids
    // the names of enclosing entries.
    for (int n = 0;; ++n) {
      name = "_WithList_" + std::to_string(n);
      bool taken = scope.FindOwnItem(name) != nullptr;
      for (const WithEntry& w : withList_) taken = taken || SameText(w.name, name);
      if (!taken) break;
    }
    auto v = std::make_unique<TfsVariable>(name, d->Type(), d->TypeName());
    auto s = std::make_unique<TfsWithStmt>(&scope, PosOf(e, scratch), unitName_);
    // The statement and the with entry keep plain pointers, taken before ownership of the variable
    // passes to the scope and that of the statement to the list.
    s->variable = v.get();
    s->designator = std::move(d);
    scope.AddItem(name, std::move(v));
    withList_.push_back({name, s.get()});
    Finish(std::move(s), list);
  }
  // Cuts withList_ back to its size on entry, also when the body throws. Starting with 1 entry,
  // two designators make it 3, and it returns to 1.
  struct Unwind {
    std::vector<WithEntry>& list;
    std::size_t size;
    ~Unwind() { list.resize(size); }
  } unwind{withList_, added};
  if (last >= 0 && ElementOf(*e.Items(last)) != TfsElement::kDsgn) {
    // The body goes into the same list, right after the with statements that set its variables,
    // and not inside them.
    CompileStatement(*e.Items(last), scope, list);
  }
}

}  // namespace kx
