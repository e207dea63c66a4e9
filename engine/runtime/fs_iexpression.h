// Expressions: a tree of operand and operator nodes built, by operator
// precedence, from the flat sequence of operands and operators that the
// syntax tree lists; and set constructors such as [1, 3..5, x].
//
// Nodes evaluate on the Variant, with a lane of their own for two 32-bit
// or 64-bit integers, so integer arithmetic never goes through the
// Variant's general operators. A result that leaves 32 bits widens to 64.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/fs_iitems.h"
#include "platform/variant/var_fast.h"

namespace kx {

// Operator codes; the numbers order the precedence table.
enum TfsOperatorCode : std::uint8_t {
  opNone = 0,
  opGreat = 1,
  opLess = 2,
  opLessEq = 3,
  opGreatEq = 4,
  opNonEq = 5,
  opEq = 6,
  opPlus = 7,  // also "STRCAT"
  opMinus = 8,
  opOr = 9,
  opXor = 10,
  opMul = 11,
  opDivFloat = 12,
  opDivInt = 13,
  opMod = 14,
  opAnd = 15,
  opShl = 16,
  opShr = 17,
  opLeftBracket = 18,
  opRightBracket = 19,
  opNot = 20,
  opUnMinus = 21,
  opIn = 22,
  opIs = 23,
};

// A value on the integer lane of evaluation: an integer held in machine
// registers instead of a Variant, with the kind the Variant would have
// (varInt64 when wide, else varInteger). The lane's rules are the
// Variant's (platform/variant/var_fast.h).
using TfsInt = varfast::Int;

class TfsExpressionNode : public TfsCustomVariable {
 public:
  TfsExpressionNode() : TfsCustomVariable("", fvtVariant, "") {}
  // Frees the subtree without native recursion: a flat chain of a million
  // operands is a million levels deep.
  ~TfsExpressionNode() override;
  // Lower binds tighter.
  virtual int Precedence() const { return 0; }

  TfsExpressionNode* Left() const { return left_.get(); }
  TfsExpressionNode* Right() const { return right_.get(); }
  TfsExpressionNode* Parent() const { return parent_; }
  // Attaches `child` to the first free side.
  void AddNode(std::unique_ptr<TfsExpressionNode> child);
  // Detaches `child` and hands it back.
  std::unique_ptr<TfsExpressionNode> RemoveNode(TfsExpressionNode* child);
  std::unique_ptr<TfsExpressionNode> TakeLeft();
  std::unique_ptr<TfsExpressionNode> TakeRight();

  // The node's value without a call or a copy when it is a leaf whose value
  // sits in an item (a constant, a plain variable or parameter); else read
  // into `scratch`.
  const Variant& Eval(Variant& scratch) {
    if (stored_) return *stored_;
    scratch = ReadValue();
    return scratch;
  }
  // The node's value on the integer lane: null with `out` set when it is a
  // 32- or 64-bit integer, else the value itself (in place for a stored
  // leaf, otherwise in `scratch`). The node is evaluated exactly once
  // either way, so integer arithmetic needs no Variant temporaries.
  const Variant* EvalInt(TfsInt& out, Variant& scratch) {
    if (stored_) return IntOf(*stored_, out) ? nullptr : stored_;
    return ReadInt(out, scratch);
  }
  // The node's value as the condition of an if, while or repeat: a
  // Boolean as it is, anything else by ToBoolean. A comparison of two
  // integers answers without making a Variant.
  bool EvalCondition() {
    if (stored_) return Truth(*stored_);
    return ReadCondition();
  }
  static bool Truth(const Variant& v) { return v.Type() == varBoolean ? v.AsBoolean() : v.ToBoolean(); }
  static bool IntOf(const Variant& v, TfsInt& out) { return varfast::IntOf(v, out); }
  static Variant ToVariant(TfsInt v) { return varfast::ToVariant(v); }
  // True when reading the node has no effects and needs no call.
  bool IsStored() const { return stored_ != nullptr; }
  // The value a stored leaf reads, in place; null for other nodes.
  const Variant* StoredValue() const { return stored_; }
  // True when reading the node changes nothing: stored leaves combined by
  // operators (which may still raise). Set by CompleteTree.
  bool IsPure() const { return (spareByte0_ & kPureBit) != 0; }
  void SetPure(bool v) { SetBit(kPureBit, v); }

 protected:
  // EvalInt of a node that is no stored leaf. Nodes that compute integers
  // override it; the others read their Variant.
  virtual const Variant* ReadInt(TfsInt& out, Variant& scratch) {
    scratch = ReadValue();
    return IntOf(scratch, out) ? nullptr : &scratch;
  }
  // EvalCondition of a node that is no stored leaf; comparisons override it.
  virtual bool ReadCondition() { return Truth(ReadValue()); }

  // Flags in the item's spare byte 0; operator nodes keep their code in
  // spare byte 1.
  static constexpr std::uint8_t kPureBit = 1;
  static constexpr std::uint8_t kShortCircuitBit = 2;  // operator nodes
  static constexpr std::uint8_t kGeneralBit = 4;       // designator nodes
  void SetBit(std::uint8_t bit, bool v) {
    spareByte0_ = static_cast<std::uint8_t>(v ? spareByte0_ | bit : spareByte0_ & ~bit);
  }

  const Variant* stored_ = nullptr;  // not owned: a value inside an item
  std::unique_ptr<TfsExpressionNode> left_;
  std::unique_ptr<TfsExpressionNode> right_;

 private:
  TfsExpressionNode* parent_ = nullptr;  // not owned
};

// A constant: its value is the item value.
class TfsOperandNode : public TfsExpressionNode {
 public:
  explicit TfsOperandNode(const Variant& value);
  TfsOperandNode() = default;
  Variant ReadValue() override { return value_; }
};

// An operand that is a path. A path that is a plain variable is read and
// written through the variable alone: its designator, checked and typed,
// goes once the node has what it needs (a program has one such operand for
// nearly every name it reads, and the designator and its part would be
// twice the node's size).
class TfsDesignatorNode : public TfsOperandNode {
 public:
  explicit TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator);
  ~TfsDesignatorNode() override;
  Variant ReadValue() override;
  // Null for a plain variable (see DirectTarget).
  TfsDesignator* Designator() const { return designator_.get(); }
  // What a read goes to: the variable of a variable designator, else the
  // designator itself.
  TfsCustomVariable* DirectTarget() const { return direct_; }
  // The variable when the path is a plain variable (also one bound late,
  // as a with variable's member), else null.
  const TfsCustomVariable* PlainVariable() const;
  // Writes through the path (a var argument's result).
  void WriteTarget(const Variant& value);

 protected:
  const Variant* ReadInt(TfsInt& out, Variant& scratch) override;
  bool ReadCondition() override;

 private:
  std::unique_ptr<TfsDesignator> designator_;
  TfsCustomVariable* direct_;
  // The designator is of the general class: it is read without the
  // virtual hops. A flag in the item's spare byte, not a pointer of its
  // own, so that the node stays in its size class.
  bool General() const { return (spareByte0_ & kGeneralBit) != 0; }
};

class TfsSetNode : public TfsOperandNode {
 public:
  explicit TfsSetNode(std::unique_ptr<TfsSetExpression> set);
  ~TfsSetNode() override;
  Variant ReadValue() override;
  TfsSetExpression& Set() const { return *set_; }

 private:
  std::unique_ptr<TfsSetExpression> set_;
};

// A left-deep chain (a + b + c ..., the shape of every flat expression)
// evaluates as deep as it is long. Past kChainSegment levels the chain is
// cut into segments that this node evaluates one after the other, bottom
// first, each handing its value to the next through a slot leaf; the
// order of evaluation stays that of the whole chain.
class TfsChainNode final : public TfsExpressionNode {
 public:
  static constexpr int kChainSegment = 256;
  Variant ReadValue() override;
  // The evaluation depth of the subtree at `top` (the root or a right
  // child) once its left chain, and those of its right children, are cut
  // into segments; a cut chain is replaced in its place by a chain node.
  static int BoundDepth(std::unique_ptr<TfsExpressionNode>& rootSlot, TfsExpressionNode* top);

 private:
  class Slot;
  std::vector<std::unique_ptr<TfsExpressionNode>> segments_;  // bottom first
  std::vector<Slot*> slots_;  // slots_[i] receives segments_[i]'s value; not owned
};

class TfsOperatorNode : public TfsExpressionNode {
 public:
  explicit TfsOperatorNode(TfsOperatorCode op) { spareByte1_ = op; }
  int Precedence() const override;
  TfsOperatorCode Op() const { return static_cast<TfsOperatorCode>(spareByte1_); }
  bool ShortCircuit() const { return (spareByte0_ & kShortCircuitBit) != 0; }
  void SetShortCircuit(bool v) { SetBit(kShortCircuitBit, v); }
};

// The operator node for an operator text ("+", "div", "unminus" ...,
// compared in upper case); null for a text that names no operator.
std::unique_ptr<TfsOperatorNode> MakeOperatorNode(std::string_view text);

class TfsCustomExpression : public TfsCustomVariable {
 public:
  TfsCustomExpression() : TfsCustomVariable("", fvtVariant, "") {}
};

class TfsExpression : public TfsCustomExpression {
 public:
  explicit TfsExpression(TfsScript* script);
  ~TfsExpression() override;

  void PushOperand(std::unique_ptr<TfsExpressionNode> node);
  void PushOperator(std::string_view text);
  void PushConstant(const Variant& value);
  void PushDesignator(std::unique_ptr<TfsDesignator> designator);
  void PushSet(std::unique_ptr<TfsSetExpression> set);
  // Drops the placeholder root and types the tree; the position of the
  // first operand or operator in a type error, empty when none.
  std::string CompleteTree();

  Variant ReadValue() override { return root_->ReadValue(); }
  // ReadValue without the virtual call, for statements.
  Variant Evaluate() { return root_->ReadValue(); }
  // The value in place when the root is a stored leaf, else read into
  // `scratch`: for callers that only look at the value.
  const Variant& Eval(Variant& scratch) { return root_->Eval(scratch); }
  void WriteValue(const Variant& value) override;

  // x := x + e on a variable: the operator text of the compound
  // assignment that replaces it (the tree then holds only e), or " ".
  std::string FoldSelfAssignment(const TfsDesignator& target);
  // What a read can go to directly: the variable of a plain variable, a
  // designator, a constant node; null when the root is an operator.
  TfsCustomVariable* DirectSource() const;

  TfsExpressionNode* Root() const { return root_.get(); }
  // Hands the completed tree over to an owner that reads it alone (an
  // assignment); the expression is then empty and may only be destroyed.
  std::unique_ptr<TfsExpressionNode> TakeRoot() { return std::move(root_); }
  // The expression's text as written, for the arguments of macro routines.
  std::string_view SourceText() const { return sourceText_.View(); }
  void SetSourceText(std::string_view text) { sourceText_.Assign(text); }
  TfsScript* Script() const { return script_; }

 private:
  TfsExpressionNode* current_;
  std::unique_ptr<TfsExpressionNode> root_;
  TfsScript* script_;  // not owned
  TfsShortText sourceText_;
};

// Entries: an expression per element (the compiler enters its tree alone,
// an expression node), only ever read; a range is its lower bound, an
// empty entry, and its upper bound.
class TfsSetExpression : public TfsCustomVariable {
 public:
  TfsSetExpression() : TfsCustomVariable("", fvtVariant, "") {}
  // A Variant array of the entries' values, Null for a range marker.
  Variant ReadValue() override;
  bool HasMember(const Variant& value) const;
};

// ---- type checks ---------------------------------------------------------------
// The type name is a view of an item's own, or a literal.
struct TfsTypeRec {
  TfsVarType type;
  std::string_view typeName;
};

// `first` is the target or left operand, `second` the source or right one.
bool TypesCompatible(const TfsTypeRec& first, const TfsTypeRec& second, const TfsScript& script);
// As TypesCompatible, except that an integer target refuses a float.
bool AssignmentCompatible(const TfsCustomVariable& target, const TfsCustomVariable& source,
                          const TfsScript& script);

}  // namespace kx
