// Building an expression tree by operator precedence, typing it, and the
// rewrites the compiler asks for (compound assignments, direct sources).
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "platform/text/ansi.h"

namespace kx {

// Grows a tree from operands and operators pushed in source order, then checks and types it in one
// pass. While it grows, a placeholder operator made from " " stays at the root so that the first
// real node already has a parent to hang from, and current_ marks the node where the next push
// attaches or starts to climb. CompleteTree drops the placeholder, runs Typer over the rest and
// returns the position of the first error, or an empty string. It has to run once, after the last
// push and before FoldSelfAssignment, DirectSource or WriteValue, which take root_ for the real
// top of the expression.
TfsExpression::TfsExpression(TfsScript* script)
    : root_(MakeOperatorNode(" ")), script_(script) {
  current_ = root_.get();
}

TfsExpression::~TfsExpression() = default;

// The new node hangs under current_ and becomes current_ itself, so a following operator starts
// its climb from the operand just read. Prefix operators and "(" come through here too, which
// makes the next operand their child.
void TfsExpression::PushOperand(std::unique_ptr<TfsExpressionNode> node) {
  if (current_->Left() && current_->Right()) return;  // two operands in a row: malformed
  TfsExpressionNode* raw = node.get();
  current_->AddNode(std::move(node));
  current_ = raw;
}

// The node copies the source position this expression holds at the moment of the push, so the
// position must be up to date before each push.
void TfsExpression::PushConstant(const Variant& value) {
  auto node = std::make_unique<TfsOperandNode>(value);
  node->CopySourcePos(*this);
  PushOperand(std::move(node));
}

void TfsExpression::PushDesignator(std::unique_ptr<TfsDesignator> designator) {
  auto node = std::make_unique<TfsDesignatorNode>(std::move(designator));
  node->CopySourcePos(*this);
  PushOperand(std::move(node));
}

void TfsExpression::PushSet(std::unique_ptr<TfsSetExpression> set) {
  auto node = std::make_unique<TfsSetNode>(std::move(set));
  node->CopySourcePos(*this);
  PushOperand(std::move(node));
}

namespace {

// Puts `replacement` where `old` hangs under `parent` and hands `old` back.
std::unique_ptr<TfsExpressionNode> Replace(TfsExpressionNode& parent, TfsExpressionNode* old,
                                           std::unique_ptr<TfsExpressionNode> replacement) {
  // AddNode is given no side and fills a free one, left first. With a left child to replace, the
  // right one must step aside, or the replacement would end up on the wrong side of it. If `old`
  // was the right child, `other` stays null and the second AddNode receives a null pointer.
  bool wasLeft = parent.Left() == old;
  std::unique_ptr<TfsExpressionNode> other;
  if (wasLeft) other = parent.TakeRight();  // keep the sides in their order
  std::unique_ptr<TfsExpressionNode> taken = parent.RemoveNode(old);
  parent.AddNode(std::move(replacement));
  parent.AddNode(std::move(other));
  return taken;
}

}  // namespace

void TfsExpression::PushOperator(std::string_view text) {
  std::unique_ptr<TfsOperatorNode> node = MakeOperatorNode(text);
  // Text that names no operator is ignored and the tree stays as it was.
  if (!node) return;
  node->CopySourcePos(*this);
  const TfsOperatorCode code = node->Op();
  if (code == opLeftBracket || code == opUnMinus || code == opNot) {
    PushOperand(std::move(node));
    return;
  }
  if (code == opRightBracket) {
    // Climb to the matching "(": it gives way to its content.
    TfsExpressionNode* n = current_;
    while (n && node->Precedence() >= n->Precedence()) n = n->Parent();
    auto* bracket = ObjectCast<TfsOperatorNode>(n);
    if (!bracket || bracket->Op() != opLeftBracket || !bracket->Parent()) return;
    // The content is noted before TakeLeft empties the bracket. As current_ it stands for the
    // whole group: in (a + b) * c the "*" finds "+" as current_ and takes it entire as its left
    // operand, without comparing their precedences.
    TfsExpressionNode* content = bracket->Left();
    TfsExpressionNode* outer = bracket->Parent();
    std::unique_ptr<TfsExpressionNode> inner = bracket->TakeLeft();
    Replace(*outer, bracket, std::move(inner));  // frees the bracket
    current_ = content ? content : outer;        // "()" leaves nothing behind
    return;
  }
  TfsOperatorNode* raw = node.get();
  // A binary operator with nothing before it. In "+ a" the operand then lands on its left side and
  // the right one stays empty, which Combine reports as an error.
  if (current_ == root_.get()) {
    root_->AddNode(std::move(node));
    current_ = raw;
    return;
  }
  TfsExpressionNode* a = current_;
  TfsExpressionNode* c = current_->Parent();
  // Such a node does not become the left operand itself: the climb starts at it, and if it goes no
  // further, the operator takes a free side under it.
  if (current_->Precedence() == 6) {
    a = nullptr;
    c = current_;
  }
  // A larger precedence number binds more loosely, and an equal one climbs as well, which makes
  // operators group to the left: in a - b - c the second "-" climbs past the first and takes a - b
  // as its left operand. An operator with a smaller number than its neighbour stops at once and
  // takes only the last operand. The test of c->Parent() keeps the placeholder root on top.
  while (c && c->Parent() && raw->Precedence() >= c->Precedence()) {
    a = c;
    c = c->Parent();
  }
  if (!c) return;
  if (a) {
    std::unique_ptr<TfsExpressionNode> detached = Replace(*c, a, std::move(node));
    raw->AddNode(std::move(detached));
  } else if (!c->Left() || !c->Right()) {
    c->AddNode(std::move(node));
  } else {
    return;  // no place for it in malformed input: dropped
  }
  current_ = raw;
}

// ---- typing -----------------------------------------------------------------------

namespace {

bool IsComparison(TfsOperatorCode op) {
  return op == opGreat || op == opLess || op == opLessEq || op == opGreatEq || op == opNonEq ||
         op == opEq;
}

// Which operators a left operand of each kind allows.
bool OperatorAllowed(TfsVarType left, TfsOperatorCode op) {
  switch (left) {
    case fvtBool:
      return op == opNonEq || op == opEq || op == opOr || op == opXor || op == opAnd || op == opNot;
    case fvtChar:
    case fvtString: return IsComparison(op) || op == opPlus || op == opIn;
    case fvtClass:
    case fvtArray: return op == opNonEq || op == opEq;
    default: return true;
  }
}

// Sets type, purity and short-circuit flags on the nodes and keeps the position of the first error
// met. Typing goes on after an error, so later ones are passed over.
struct Typer {
  const TfsScript& script;
  std::string errorPos;

  // A left chain is walked down and typed bottom-up: a flat expression of
  // a million operands is a chain a million levels deep.
  TfsTypeRec Type(TfsExpressionNode* node) {
    // A unary operator has no right side and gets Variant for it, which TypesCompatible accepts
    // opposite each kind it lists.
    if (!node) return {fvtVariant, ""};
    TfsExpressionNode* bottom = node;
    while (ObjectCast<TfsOperatorNode>(bottom) && bottom->Left()) bottom = bottom->Left();
    TfsTypeRec t{fvtVariant, ""};  // an operator without its left operand
    auto* op = ObjectCast<TfsOperatorNode>(bottom);
    if (!op) {
      bottom->SetPure(bottom->IsStored());
      t = {bottom->Type(), bottom->TypeName()};
      if (bottom == node) return t;
      // The cast holds because the walk down went through operator nodes only.
      op = static_cast<TfsOperatorNode*>(bottom->Parent());
    }
    for (;;) {
      // The right side is typed by recursion before Combine runs, so its purity flag is already
      // set when Combine reads it. Only nesting on the right deepens the call stack.
      t = Combine(op, t, Type(op->Right()));
      if (op == node) return t;
      op = static_cast<TfsOperatorNode*>(op->Parent());
    }
  }

  TfsTypeRec Combine(TfsOperatorNode* op, TfsTypeRec l, TfsTypeRec r) {
    op->SetPure(op->Op() != opIs && op->Op() != opIn && op->Left() && op->Left()->IsPure() &&
                (!op->Right() || op->Right()->IsPure()));
    // A tree that lost an operand (an operator at the very start or end of
    // malformed input) is an error, never evaluated.
    const bool unary = op->Op() == opNot || op->Op() == opUnMinus;
    if (!op->Left() || (!unary && !op->Right())) {
      if (errorPos.empty()) errorPos = op->SourcePos();
      return {op->Type(), op->TypeName()};
    }
    // Both sides must be known as Boolean at compile time; a Variant side leaves the flag alone.
    if (l.type == fvtBool && r.type == fvtBool) op->SetShortCircuit(true);
    // "is" between two classes skips TypesCompatible, whose inheritance test would refuse pairs
    // that the operator exists to tell apart at run time.
    bool ok = (op->Op() == opIs && l.type == fvtClass && r.type == fvtClass) ||
              (TypesCompatible(l, r, script) && OperatorAllowed(l.type, op->Op()));
    if (!ok) {
      if (errorPos.empty()) errorPos = op->SourcePos();
      return {op->Type(), op->TypeName()};
    }
    // The later rules override the earlier ones, so their order matters: 1 + 2.5 becomes Float, 7
    // / 2 becomes Float although both sides are Int, and 1 < 2.5 is first Float and then Bool.
    TfsTypeRec t = l;
    if ((l.type == fvtInt && r.type == fvtFloat) || (l.type == fvtFloat && r.type == fvtInt)) {
      t = {fvtFloat, ""};
    }
    if (op->Op() == opDivFloat && l.type == fvtInt && r.type == fvtInt) t = {fvtFloat, ""};
    if (IsComparison(op->Op()) || op->Op() == opIn || op->Op() == opIs) t = {fvtBool, ""};
    op->SetType(t.type);
    op->SetTypeName(t.typeName);
    return t;
  }
};

}  // namespace

std::string TfsExpression::CompleteTree() {
  std::unique_ptr<TfsExpressionNode> top = root_->TakeLeft();
  // The top node was moved out first because this assignment destroys the placeholder that owned
  // it. An empty expression becomes a Null constant, so root_ is never null afterwards.
  root_ = top ? std::move(top) : std::make_unique<TfsOperandNode>(Variant::Null());
  current_ = root_.get();
  Typer typer{*script_, ""};
  TfsTypeRec t = typer.Type(root_.get());
  // Only a tree without errors is restructured, since a faulty one may lack operands. root_ itself
  // is handed over for change, hence current_ is set again below.
  if (typer.errorPos.empty()) TfsChainNode::BoundDepth(root_, root_.get());
  current_ = root_.get();
  SetType(t.type);
  SetTypeName(t.typeName);
  auto* dsgn = ObjectCast<TfsDesignatorNode>(root_.get());
  // Only a designator at the root can be writable, and WriteValue relies on this for its unchecked
  // cast.
  SetReadOnly(!dsgn || dsgn->IsReadOnly());
  return typer.errorPos;
}

void TfsExpression::WriteValue(const Variant& value) {
  if (IsReadOnly()) return;
  static_cast<TfsDesignatorNode*>(root_.get())->WriteTarget(value);
}

namespace {

// The variable a designator node reads when it is a plain variable.
const TfsCustomVariable* PlainVariable(const TfsExpressionNode* node) {
  auto* d = ObjectCast<const TfsDesignatorNode>(node);
  return d ? d->PlainVariable() : nullptr;
}

}  // namespace

// Reduces x := x - y * 2 to the operator "-" with y * 2 left as this expression. The answer " "
// means that nothing was folded and the tree is unchanged.
std::string TfsExpression::FoldSelfAssignment(const TfsDesignator& target) {
  auto* var = ObjectCast<const TfsVariableDesignator>(&target);
  auto* op = ObjectCast<TfsOperatorNode>(root_.get());
  if (!var || !op) return " ";
  const char* text = nullptr;
  switch (op->Op()) {
    case opPlus: text = "+"; break;
    case opMinus: text = "-"; break;
    case opMul: text = "*"; break;
    case opDivFloat: text = "/"; break;
    default: return " ";
  }
  const TfsCustomVariable* variable = var->RefItem();
  std::unique_ptr<TfsExpressionNode> rest;
  // Testing `variable` matters because PlainVariable gives null for anything but a plain variable,
  // and two nulls would compare equal.
  if (PlainVariable(op->Left()) == variable && variable) {
    // When the variable is the right operand, the sides must be exchangeable: x := a + x folds, x
    // := a - x does not. Strings are excluded because s := 'a' + s would turn into s + 'a', and
    // Variants because they may hold a string.
    rest = op->TakeRight();
  } else if ((op->Op() == opPlus || op->Op() == opMul) && PlainVariable(op->Right()) == variable &&
             variable && variable->Type() != fvtString && variable->Type() != fvtVariant) {
    rest = op->TakeLeft();
  } else {
    return " ";
  }
  if (!rest) return " ";
  // This frees the old operator together with the variable node under it, so `op` must not be used
  // from here on.
  root_ = std::move(rest);
  current_ = root_.get();
  return text;
}

// An operator has to be computed, so there is no item to read from and the result is null. A
// constant or set answers with the root node itself, which this expression still owns.
TfsCustomVariable* TfsExpression::DirectSource() const {
  if (auto* d = ObjectCast<TfsDesignatorNode>(root_.get())) return d->DirectTarget();
  if (ObjectCast<TfsOperatorNode>(root_.get())) return nullptr;
  return root_.get();
}

}  // namespace kx
