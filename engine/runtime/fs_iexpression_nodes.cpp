// Evaluation of expression nodes. Every node evaluates its left child
// first, then its right child.
#include <string>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "engine/runtime/fs_iexpression_ops.h"
#include "platform/objects/handles.h"
#include "platform/text/ansi.h"

namespace kx {

// ---- tree links ---------------------------------------------------------------

void TfsExpressionNode::AddNode(std::unique_ptr<TfsExpressionNode> child) {
  if (!child) return;
  child->parent_ = this;
  if (!left_) {
    left_ = std::move(child);
  } else if (!right_) {
    right_ = std::move(child);
  }
}

std::unique_ptr<TfsExpressionNode> TfsExpressionNode::RemoveNode(TfsExpressionNode* child) {
  std::unique_ptr<TfsExpressionNode> taken;
  if (left_.get() == child) {
    taken = std::move(left_);
  } else if (right_.get() == child) {
    taken = std::move(right_);
  }
  if (taken) taken->parent_ = nullptr;
  return taken;
}

std::unique_ptr<TfsExpressionNode> TfsExpressionNode::TakeLeft() { return RemoveNode(left_.get()); }
std::unique_ptr<TfsExpressionNode> TfsExpressionNode::TakeRight() {
  return RemoveNode(right_.get());
}

// ---- operands --------------------------------------------------------------------

namespace {

TfsVarType TypeOfConstant(const Variant& value) {
  switch (value.Type()) {
    case varBoolean: return fvtBool;
    case varSingle:
    case varDouble:
    case varCurrency: return fvtFloat;
    case varString:
    case varOleStr: return fvtString;
    default: return fvtInt;
  }
}

}  // namespace

TfsOperandNode::TfsOperandNode(const Variant& value) {
  value_ = value;
  SetType(TypeOfConstant(value));
  stored_ = &value_;
}

TfsDesignatorNode::TfsDesignatorNode(std::unique_ptr<TfsDesignator> designator)
    : designator_(std::move(designator)) {
  SetType(designator_->Type());
  SetTypeName(designator_->TypeName());
  direct_ = designator_->DirectTarget();
  // Variables and parameters without a value hook read as their stored
  // value. Hooks are fixed when the variable is declared, before any
  // expression that reads it is built.
  auto* param = dynamic_cast<TfsParamItem*>(direct_);
  auto* var = dynamic_cast<TfsVariable*>(direct_);
  if ((param && param->Count() == 0) || (var && !var->OnGetVarValue())) stored_ = &direct_->Value();
}

TfsDesignatorNode::~TfsDesignatorNode() = default;

Variant TfsDesignatorNode::ReadValue() { return direct_->ReadValue(); }

TfsSetNode::TfsSetNode(std::unique_ptr<TfsSetExpression> set) : set_(std::move(set)) {
  SetType(fvtVariant);
}

TfsSetNode::~TfsSetNode() = default;

Variant TfsSetNode::ReadValue() { return set_->ReadValue(); }

// ---- operators -----------------------------------------------------------------------

int TfsOperatorNode::Precedence() const {
  switch (op_) {
    case opNone: return 7;
    case opGreat: case opLess: case opLessEq: case opGreatEq: case opNonEq: case opEq:
    case opIn: case opIs: return 4;
    case opPlus: case opMinus: case opOr: case opXor: return 3;
    case opMul: case opDivFloat: case opDivInt: case opMod: case opAnd: case opShl: case opShr:
      return 2;
    case opLeftBracket: return 6;
    case opRightBracket: return 5;
    case opNot: case opUnMinus: return 1;
  }
  return 0;
}

namespace {

// The placeholder root and the two brackets never evaluate to anything of
// their own; a root placeholder passes its child's value through.
class TNoneNode final : public TfsOperatorNode {
 public:
  TNoneNode() : TfsOperatorNode(opNone) {}
  Variant ReadValue() override { return left_ ? left_->ReadValue() : Variant::Null(); }
};

class TBracketNode final : public TfsOperatorNode {
 public:
  using TfsOperatorNode::TfsOperatorNode;
  Variant ReadValue() override { return left_ ? left_->ReadValue() : Variant::Null(); }
};

template <TfsOperatorCode K>
class TBinaryNode final : public TfsOperatorNode {
 public:
  TBinaryNode() : TfsOperatorNode(K) {}
  Variant ReadValue() override;
};

template <TfsOperatorCode K>
bool Ordered(int order) {
  switch (K) {
    case opGreat: return order > 0;
    case opLess: return order < 0;
    case opLessEq: return order <= 0;
    case opGreatEq: return order >= 0;
    case opNonEq: return order != 0;
    default: return order == 0;
  }
}

template <TfsOperatorCode K>
bool GeneralCompare(const Variant& a, const Variant& b) {
  switch (K) {
    case opGreat: return a > b;
    case opLess: return a < b;
    case opLessEq: return a <= b;
    case opGreatEq: return a >= b;
    case opNonEq: return a != b;
    default: return a == b;
  }
}

template <TfsOperatorCode K>
Variant TBinaryNode<K>::ReadValue() {
  // The left value may be used in place only when reading the right one
  // cannot change it.
  Variant sa, sb;
  const Variant& a = right_->IsPure() ? left_->Eval(sa) : (sa = left_->ReadValue());
  if constexpr (K == opAnd || K == opOr) {
    if (ShortCircuit()) {
      bool left = a.ToBoolean();
      if ((K == opAnd) == left) return right_->ReadValue();
      return a;
    }
  }
  const Variant& b = right_->Eval(sb);
  Variant r;
  if constexpr (K == opPlus) {
    if (fastop::Add(a, b, r)) return r;
    return a + b;
  } else if constexpr (K == opMinus) {
    if (fastop::Sub(a, b, r)) return r;
    return a - b;
  } else if constexpr (K == opMul) {
    if (fastop::Mul(a, b, r)) return r;
    return a * b;
  } else if constexpr (K == opDivFloat) {
    std::int64_t x, y;
    bool wide;
    if (fastop::Ints(a, b, x, y, wide) && y != 0) {
      return Variant(static_cast<double>(x) / static_cast<double>(y));
    }
    return a / b;
  } else if constexpr (K == opDivInt) {
    if (fastop::IntDiv(a, b, r)) return r;
    return IntDiv(a, b);
  } else if constexpr (K == opMod) {
    if (fastop::Mod(a, b, r)) return r;
    return Mod(a, b);
  } else if constexpr (K == opAnd) {
    return And(a, b);
  } else if constexpr (K == opOr) {
    return Or(a, b);
  } else if constexpr (K == opXor) {
    return Xor(a, b);
  } else if constexpr (K == opShl) {
    return Shl(a, b);
  } else if constexpr (K == opShr) {
    return Shr(a, b);
  } else {
    int order;
    if (fastop::Compare(a, b, order)) return Variant(Ordered<K>(order));
    return Variant(GeneralCompare<K>(a, b));
  }
}

// "STRCAT": text forms concatenated when the left is a string.
class TStrCatNode final : public TfsOperatorNode {
 public:
  TStrCatNode() : TfsOperatorNode(opPlus) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    Variant b = right_->ReadValue();
    if (a.IsString()) return Concat(a, b);
    Variant r;
    if (fastop::Add(a, b, r)) return r;
    return a + b;
  }
};

class TNotNode final : public TfsOperatorNode {
 public:
  TNotNode() : TfsOperatorNode(opNot) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    if (a.Type() == varBoolean) return Variant(!a.AsBoolean());
    return Not(a);
  }
};

class TUnMinusNode final : public TfsOperatorNode {
 public:
  TUnMinusNode() : TfsOperatorNode(opUnMinus) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    if (a.Type() == varInteger && a.AsInteger() != INT32_MIN) return Variant(-a.AsInteger());
    return Negate(a);
  }
};

class TInNode final : public TfsOperatorNode {
 public:
  TInNode() : TfsOperatorNode(opIn) {}
  Variant ReadValue() override {
    Variant v = left_->ReadValue();
    if (auto* set = dynamic_cast<TfsSetNode*>(right_.get())) return Variant(set->Set().HasMember(v));
    Variant a = right_->ReadValue();
    if (!a.IsArray()) return Variant(false);
    std::int32_t h = a.HighBound(1);
    bool result = false;
    for (std::int32_t i = 0; i <= h && !result; ++i) {
      result = v == a.GetElement({i});
      if (i < h - 1 && a.GetElement({i + 1}).IsNull() && !result) {
        i += 2;
        result = v >= a.GetElement({i - 2}) && v <= a.GetElement({i});
      }
    }
    return Variant(result);
  }
};

class TIsNode final : public TfsOperatorNode {
 public:
  TIsNode() : TfsOperatorNode(opIs) {}
  Variant ReadValue() override {
    Variant v = left_->ReadValue();
    auto* node = dynamic_cast<TfsDesignatorNode*>(right_.get());
    const TfsClassVariable* cls = node ? node->Designator().LastClassItem() : nullptr;
    if (!cls || v.IsNull() || v.IsEmpty()) return Variant(false);
    TObject* object = ObjectOf(v.ToInteger());
    return Variant(object != nullptr && object->InheritsFrom(cls->ClassRef()));
  }
};

}  // namespace

std::unique_ptr<TfsOperatorNode> MakeOperatorNode(std::string_view text) {
  std::string op = UpperCase(text);
  if (op == " ") return std::make_unique<TNoneNode>();
  if (op == ">") return std::make_unique<TBinaryNode<opGreat>>();
  if (op == "<") return std::make_unique<TBinaryNode<opLess>>();
  if (op == "<=") return std::make_unique<TBinaryNode<opLessEq>>();
  if (op == ">=") return std::make_unique<TBinaryNode<opGreatEq>>();
  if (op == "<>") return std::make_unique<TBinaryNode<opNonEq>>();
  if (op == "=") return std::make_unique<TBinaryNode<opEq>>();
  if (op == "+") return std::make_unique<TBinaryNode<opPlus>>();
  if (op == "STRCAT") return std::make_unique<TStrCatNode>();
  if (op == "-") return std::make_unique<TBinaryNode<opMinus>>();
  if (op == "OR") return std::make_unique<TBinaryNode<opOr>>();
  if (op == "XOR") return std::make_unique<TBinaryNode<opXor>>();
  if (op == "*") return std::make_unique<TBinaryNode<opMul>>();
  if (op == "/") return std::make_unique<TBinaryNode<opDivFloat>>();
  if (op == "DIV") return std::make_unique<TBinaryNode<opDivInt>>();
  if (op == "MOD") return std::make_unique<TBinaryNode<opMod>>();
  if (op == "AND") return std::make_unique<TBinaryNode<opAnd>>();
  if (op == "SHL") return std::make_unique<TBinaryNode<opShl>>();
  if (op == "SHR") return std::make_unique<TBinaryNode<opShr>>();
  if (op == "(") return std::make_unique<TBracketNode>(opLeftBracket);
  if (op == ")") return std::make_unique<TBracketNode>(opRightBracket);
  if (op == "NOT") return std::make_unique<TNotNode>();
  if (op == "UNMINUS") return std::make_unique<TUnMinusNode>();
  if (op == "IN") return std::make_unique<TInNode>();
  if (op == "IS") return std::make_unique<TIsNode>();
  return nullptr;
}

}  // namespace kx
