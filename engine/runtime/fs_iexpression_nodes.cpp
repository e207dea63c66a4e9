// Evaluation of expression nodes. Every node evaluates its left child
// first, then its right child.
#include <string>
#include <typeinfo>
#include <utility>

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
  // The link is set before the move, since child is null afterwards. The left side fills first, so
  // a unary operator's operand is its left child, and a node whose left child was taken gets the
  // next one there.
  child->parent_ = this;
  if (!left_) {
    left_ = std::move(child);
  } else if (!right_) {
    right_ = std::move(child);
  }
}

// Hands over ownership and clears the parent link, leaving that side free for the next AddNode. A
// pointer that is neither child gives null back; so does TakeLeft or TakeRight on an empty side,
// where null matches null and an empty pointer is moved.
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
    // Whatever is not listed counts as an integer, Null and empty values included.
    default: return fvtInt;
  }
}

}  // namespace

TfsOperandNode::TfsOperandNode(const Variant& value) {
  value_ = value;
  SetType(TypeOfConstant(value));
  // Eval and EvalInt now read value_ in place; the pointer leads into this node itself, so it is
  // valid as long as the node is.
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
  auto* param = ObjectCast<TfsParamItem>(direct_);
  auto* var = ObjectCast<TfsVariable>(direct_);
  // stored_ points at the item's value, not at a copy, so a later write to the variable shows in
  // the next read, and the item must outlive this node.
  if ((param && param->Count() == 0) || (var && !var->HasGetVarValueHook())) stored_ = &direct_->Value();
  // A general path (a call, a member) is read without the virtual hops.
  if (direct_ == designator_.get() && typeid(*designator_) == typeid(TfsDesignator)) {
    // typeid matches the exact class, so a designator of a derived class keeps the virtual
    // ReadValue. With the flag set, direct_ is the designator, which the reset below leaves alone;
    // General() therefore implies that designator_ is not null.
    SetBit(kGeneralBit, true);
  }
  // Type, type name and read-only state have to be taken before the reset below, as they come from
  // the designator.
  SetReadOnly(designator_->IsReadOnly());
  // A plain variable: reads and writes go to the variable itself.
  if (direct_ != designator_.get() && ObjectCast<TfsVariableDesignator>(designator_.get())) designator_.reset();
}

const TfsCustomVariable* TfsDesignatorNode::PlainVariable() const {
  // With no designator left, direct_ is the variable. A variable designator that was kept, being
  // its own direct target, still gives its variable through RefItem; other paths give null.
  if (!designator_) return direct_;
  auto* v = ObjectCast<const TfsVariableDesignator>(designator_.get());
  return v ? v->RefItem() : nullptr;
}

void TfsDesignatorNode::WriteTarget(const Variant& value) {
  if (designator_) {
    designator_->WriteValue(value);
  } else {
    direct_->WriteValue(value);
  }
}

const Variant* TfsDesignatorNode::ReadInt(TfsInt& out, Variant& scratch) {
  // An integer (a call's usual result) goes out without passing scratch.
  Variant value = General() ? designator_->Read() : direct_->ReadValue();
  if (IntOf(value, out)) return nullptr;
  scratch = std::move(value);
  return &scratch;
}

TfsDesignatorNode::~TfsDesignatorNode() = default;

Variant TfsDesignatorNode::ReadValue() { return General() ? designator_->Read() : direct_->ReadValue(); }

bool TfsDesignatorNode::ReadCondition() { return Truth(General() ? designator_->Read() : direct_->ReadValue()); }

// The base's default constructor leaves stored_ null, so Eval and EvalInt go through ReadValue,
// which asks the set for its values anew each time.
TfsSetNode::TfsSetNode(std::unique_ptr<TfsSetExpression> set) : set_(std::move(set)) {
  SetType(fvtVariant);
}

TfsSetNode::~TfsSetNode() = default;

Variant TfsSetNode::ReadValue() { return set_->ReadValue(); }

// ---- operators -----------------------------------------------------------------------

int TfsOperatorNode::Precedence() const {
  // With 2 against 3, a + b * c groups as a + (b * c); with 2 against 4, a = b and c groups as a =
  // (b and c). opNone has the highest number, the loosest binding, as befits a placeholder at the
  // root.
  switch (Op()) {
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

// A two-operand operator fixed at compile time. kIntLane and kComparison pick the body a method
// compiles to: integer arithmetic, comparison, or the general rules on Variants. For an integer
// operator ReadValue is built on ReadInt; for the others the base's ReadInt is built on ReadValue.
// Making both call each other for the same operator would recurse without end.
template <TfsOperatorCode K>
class TBinaryNode final : public TfsOperatorNode {
 public:
  TBinaryNode() : TfsOperatorNode(K) {}
  Variant ReadValue() override;

 protected:
  const Variant* ReadInt(TfsInt& out, Variant& scratch) override;
  bool ReadCondition() override;

 private:
  // ReadInt's evaluation of both operands.
  [[gnu::noinline]] const Variant* ReadOperands(TfsInt& out, Variant& scratch);
  // Finishes an operation whose left operand is no integer. It reads the right operand itself, so
  // the caller must not have read it yet.
  [[gnu::noinline]] const Variant* NotIntLeft(const Variant& a, TfsInt& out, Variant& scratch);
  // Both operands have been read by now; x just has to become a Variant again.
  [[gnu::noinline]] const Variant* NotIntRight(TfsInt x, const Variant& b, TfsInt& out,
                                               Variant& scratch);
  [[gnu::noinline]] const Variant* Overflowed(TfsInt x, TfsInt y, TfsInt& out, Variant& scratch);
  // The general rules' result, on the integer lane when it is an integer
  // and this operator computes integers.
  static const Variant* Finish(Variant result, TfsInt& out, Variant& scratch);

  static constexpr bool kIntLane = K == opPlus || K == opMinus || K == opMul || K == opDivInt ||
                                   K == opMod;
  static constexpr bool kComparison = K == opGreat || K == opLess || K == opLessEq ||
                                      K == opGreatEq || K == opNonEq || K == opEq;
};

template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::ReadInt(TfsInt& out, Variant& scratch) {
  if constexpr (!kIntLane) {
    return TfsOperatorNode::ReadInt(out, scratch);
  } else {
    // Two stored Integers (i * i, n - 1): the lane's result without a frame.
    // Reading stored leaves changes nothing, so anything else (other kinds,
    // a divisor the lane declines) may start again the general way.
    const Variant* a = left_->StoredValue();
    const Variant* b = right_->StoredValue();
    // IntOp returns false when it declines, for example on a divisor of 0, and the operands are
    // then read once more below. Stored 64-bit integers also take that way, as this test admits
    // varInteger alone.
    if (a && b && a->Type() == varInteger && b->Type() == varInteger &&
        fastop::IntOp<K>({a->AsInteger(), false}, {b->AsInteger(), false}, out)) {
      return nullptr;
    }
    return ReadOperands(out, scratch);
  }
}

template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::ReadOperands(TfsInt& out, Variant& scratch) {
  if constexpr (kIntLane) {
    // Two integers pass in registers; the caller's scratch holds an operand
    // only when it is no integer, and then the general way takes over.
    TfsInt x, y;
    if (const Variant* a = left_->EvalInt(x, scratch)) return NotIntLeft(*a, out, scratch);
    // x is a plain copy by now, so in n + f() a change that f makes to n does not alter the left
    // operand. scratch is free for reuse, because an integer on the left did not need it.
    if (const Variant* b = right_->EvalInt(y, scratch)) return NotIntRight(x, *b, out, scratch);
    if (fastop::IntOp<K>(x, y, out)) return nullptr;
    return Overflowed(x, y, out, scratch);
  } else {
    return TfsOperatorNode::ReadInt(out, scratch);
  }
}

// Two integers whose result the general rules decide (64-bit overflow,
// a divisor of 0 or -1).
template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::Overflowed(TfsInt x, TfsInt y, TfsInt& out, Variant& scratch) {
  // Finish puts the result back on the lane if it is still an integer, and otherwise into scratch.
  return Finish(fastop::Apply<K>(ToVariant(x), ToVariant(y)), out, scratch);
}

// The left operand is no integer: it is kept (copied out of its item, as
// reading the right one may change that) and the general rules apply.
template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::NotIntLeft(const Variant& a, TfsInt& out, Variant& scratch) {
  Variant left;
  if (&a == &scratch) {
    // The value sits in the caller's scratch, which Finish overwrites at the end, so it is moved
    // out first.
    left = std::move(scratch);
  } else {
    left = a;
  }
  TfsInt y;
  Variant sr;
  const Variant* b = right_->EvalInt(y, sr);
  // Apply needs Variants on both sides. For 1.5 + 2 the right operand arrives as the integer 2 in
  // y, becomes a Variant in sr, and Apply gets 1.5 and 2.
  if (!b) b = &(sr = ToVariant(y));
  return Finish(fastop::Apply<K>(left, *b), out, scratch);
}

template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::NotIntRight(TfsInt x, const Variant& b, TfsInt& out,
                                           Variant& scratch) {
  // b may lie in scratch, so Apply must be done with it before Finish overwrites scratch; as an
  // argument of Finish, it is.
  return Finish(fastop::Apply<K>(ToVariant(x), b), out, scratch);
}

template <TfsOperatorCode K>
const Variant* TBinaryNode<K>::Finish(Variant result, TfsInt& out, Variant& scratch) {
  // A comparison skips this test, so its result ends up in scratch whatever its type; ReadValue
  // and ReadCondition count on that when they ignore NotIntLeft's return value.
  if constexpr (kIntLane) {
    if (IntOf(result, out)) return nullptr;
  }
  scratch = std::move(result);
  return &scratch;
}

template <TfsOperatorCode K>
Variant TBinaryNode<K>::ReadValue() {
  if constexpr (kIntLane) {
    TfsInt r;
    Variant scratch;
    // The class name in the call avoids virtual dispatch. A non-null result points to scratch on
    // every path, since each one ends in Finish, so scratch is what to return.
    if (!TBinaryNode::ReadInt(r, scratch)) return ToVariant(r);
    return scratch;
  } else if constexpr (kComparison) {
    TfsInt x, y;
    Variant scratch;
    if (const Variant* a = left_->EvalInt(x, scratch)) {
      TfsInt ignored;
      NotIntLeft(*a, ignored, scratch);
      return scratch;
    }
    if (const Variant* b = right_->EvalInt(y, scratch)) return fastop::Apply<K>(ToVariant(x), *b);
    // Both sides are integers: 3 < 5 gives -1, which Ordered judges against the operator.
    // Comparing instead of subtracting avoids overflow between distant 64-bit values.
    return Variant(fastop::Ordered<K>(x.value < y.value ? -1 : (x.value > y.value ? 1 : 0)));
  } else {
    TfsExpressionNode* l = left_.get();
    TfsExpressionNode* r = right_.get();
    if constexpr (K == opAnd || K == opOr) {
      if (ShortCircuit()) {
        Variant a = l->ReadValue();
        // The two sides of the test are equal for "and" with a true left operand and for "or" with
        // a false one, the cases where the right operand decides. Thus false and f() returns a
        // without calling f. The deciding operand is returned as it is, not converted to Boolean.
        if ((K == opAnd) == a.ToBoolean()) return r->ReadValue();
        return a;
      }
    }
    // Stored operands are used in place; the left one only when reading
    // the right one cannot change it.
    if (const Variant* a = l->StoredValue()) {
      if (const Variant* b = r->StoredValue()) return fastop::Apply<K>(*a, *b);
      if (r->IsPure()) return fastop::Apply<K>(*a, r->ReadValue());
      // In x xor f(), f may assign x, and *a would then show the new value. The copy keeps the
      // value x had when its turn came.
      Variant left = *a;
      return fastop::Apply<K>(left, r->ReadValue());
    }
    Variant left = l->ReadValue();
    if (const Variant* b = r->StoredValue()) return fastop::Apply<K>(left, *b);
    return fastop::Apply<K>(left, r->ReadValue());
  }
}

template <TfsOperatorCode K>
bool TBinaryNode<K>::ReadCondition() {
  if constexpr (!kComparison) {
    return Truth(ReadValue());
  } else {
    // ReadValue's comparison, the Boolean kept in a register.
    TfsInt x, y;
    Variant scratch;
    // The cases follow ReadValue's order: left no integer, right no integer, both integers. A
    // change to how comparisons work has to be made in both methods, or a condition and the same
    // comparison used as a value would disagree.
    if (const Variant* a = left_->EvalInt(x, scratch)) {
      TfsInt ignored;
      NotIntLeft(*a, ignored, scratch);
      return Truth(scratch);
    }
    if (const Variant* b = right_->EvalInt(y, scratch)) return Truth(fastop::Apply<K>(ToVariant(x), *b));
    return fastop::Ordered<K>(x.value < y.value ? -1 : (x.value > y.value ? 1 : 0));
  }
}

// "STRCAT": text forms concatenated when the left is a string.
class TStrCatNode final : public TfsOperatorNode {
 public:
  // Carries opPlus, so it has the precedence of + and Op() reports it as such.
  TStrCatNode() : TfsOperatorNode(opPlus) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    Variant b = right_->ReadValue();
    // The left operand alone decides: with a string there the right one is joined on as text,
    // while 1 STRCAT 'a' goes to the Variant's own +.
    if (a.IsString()) return Concat(a, b);
    return a + b;
  }
};

class TNotNode final : public TfsOperatorNode {
 public:
  TNotNode() : TfsOperatorNode(opNot) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    // A Boolean is negated logically here; other types are left to Not.
    if (a.Type() == varBoolean) return Variant(!a.AsBoolean());
    return Not(a);
  }
};

class TUnMinusNode final : public TfsOperatorNode {
 public:
  TUnMinusNode() : TfsOperatorNode(opUnMinus) {}
  Variant ReadValue() override {
    Variant a = left_->ReadValue();
    // INT32_MIN is kept out because its negation, 2147483648, does not fit 32 bits; Negate takes
    // it, along with the other types.
    if (a.Type() == varInteger && a.AsInteger() != INT32_MIN) return Variant(-a.AsInteger());
    return Negate(a);
  }
};

class TInNode final : public TfsOperatorNode {
 public:
  TInNode() : TfsOperatorNode(opIn) {}
  Variant ReadValue() override {
    Variant v = left_->ReadValue();
    // A set constructor written in place is asked directly, which saves building its array; the
    // loop below serves arrays that come from elsewhere.
    if (auto* set = ObjectCast<TfsSetNode>(right_.get())) return Variant(set->Set().HasMember(v));
    Variant a = right_->ReadValue();
    if (!a.IsArray()) return Variant(false);
    std::int32_t h = a.HighBound(1);
    bool result = false;
    // A range takes three elements: lower bound, Null, upper bound. For 1, 3..5, 9 the array is 1,
    // 3, Null, 5, 9 and h is 4. With v = 4, i = 0 and i = 1 find no equal element; at i = 1 the
    // next element is Null, so i moves to 3 and v is tested against elements 1 and 3, that is 3
    // and 5, giving true. For v = 9 the range fails and the loop goes on at 4.
    for (std::int32_t i = 0; i <= h && !result; ++i) {
      result = v == a.GetElement({i});
      // i < h - 1 makes sure that element i + 2, the upper bound, exists before it is read.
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
    // The left side is read first, so its effects take place even when the right side names no
    // class.
    Variant v = left_->ReadValue();
    auto* node = ObjectCast<TfsDesignatorNode>(right_.get());
    // A plain variable on the right has given up its designator, so cls stays null and the answer
    // is false.
    const TfsClassVariable* cls = node && node->Designator() ? node->Designator()->LastClassItem() : nullptr;
    if (!cls || v.IsNull() || v.IsEmpty()) return Variant(false);
    // The value carries the object as an integer handle. A null from ObjectOf makes the answer
    // false instead of raising an error.
    TObject* object = ObjectOf(v.ToInteger());
    return Variant(object != nullptr && object->InheritsFrom(cls->ClassRef()));
  }
};

}  // namespace

namespace {

// Operator texts are short ASCII words; compared upper-cased in a small
// buffer so that no string is made per operator.
bool SameWord(std::string_view text, std::string_view upper) {
  // upper must be given in capitals, as text alone is folded: "div" matches "DIV". Checking the
  // length first also keeps the index within both views.
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiUpperChar(text[i]) != upper[i]) return false;
  }
  return true;
}

std::unique_ptr<TfsOperatorNode> MakeSymbolNode(std::string_view op) {
  if (op.size() == 1) {
    switch (op[0]) {
      // A single blank is a valid text here: it makes the placeholder node.
      case ' ': return std::make_unique<TNoneNode>();
      case '>': return std::make_unique<TBinaryNode<opGreat>>();
      case '<': return std::make_unique<TBinaryNode<opLess>>();
      case '=': return std::make_unique<TBinaryNode<opEq>>();
      case '+': return std::make_unique<TBinaryNode<opPlus>>();
      case '-': return std::make_unique<TBinaryNode<opMinus>>();
      case '*': return std::make_unique<TBinaryNode<opMul>>();
      case '/': return std::make_unique<TBinaryNode<opDivFloat>>();
      // Both brackets share a class and are told apart by their code, which also sets their
      // precedence, 6 for the left and 5 for the right.
      case '(': return std::make_unique<TBracketNode>(opLeftBracket);
      case ')': return std::make_unique<TBracketNode>(opRightBracket);
      default: return nullptr;
    }
  }
  if (op == "<=") return std::make_unique<TBinaryNode<opLessEq>>();
  if (op == ">=") return std::make_unique<TBinaryNode<opGreatEq>>();
  if (op == "<>") return std::make_unique<TBinaryNode<opNonEq>>();
  return nullptr;
}

std::unique_ptr<TfsOperatorNode> MakeWordNode(std::string_view op) {
  // A text is compared just with the words of its own length, so a new word has to go under the
  // case for its size.
  switch (op.size()) {
    case 2:
      if (SameWord(op, "OR")) return std::make_unique<TBinaryNode<opOr>>();
      if (SameWord(op, "IN")) return std::make_unique<TInNode>();
      if (SameWord(op, "IS")) return std::make_unique<TIsNode>();
      return nullptr;
    case 3:
      if (SameWord(op, "AND")) return std::make_unique<TBinaryNode<opAnd>>();
      if (SameWord(op, "NOT")) return std::make_unique<TNotNode>();
      if (SameWord(op, "DIV")) return std::make_unique<TBinaryNode<opDivInt>>();
      if (SameWord(op, "MOD")) return std::make_unique<TBinaryNode<opMod>>();
      if (SameWord(op, "XOR")) return std::make_unique<TBinaryNode<opXor>>();
      if (SameWord(op, "SHL")) return std::make_unique<TBinaryNode<opShl>>();
      if (SameWord(op, "SHR")) return std::make_unique<TBinaryNode<opShr>>();
      return nullptr;
    case 6:
      return SameWord(op, "STRCAT") ? std::make_unique<TStrCatNode>() : nullptr;
    case 7:
      return SameWord(op, "UNMINUS") ? std::make_unique<TUnMinusNode>() : nullptr;
    default: return nullptr;
  }
}

}  // namespace

std::unique_ptr<TfsOperatorNode> MakeOperatorNode(std::string_view text) {
  if (text.empty()) return nullptr;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  // Setting bit 0x20 folds capitals to lower case: D (0x44) becomes d (0x64). Symbols such as <
  // (0x3C) and the blank stay below 'a' and go to MakeSymbolNode. Reading text[0] relies on the
  // check for an empty text above.
  const bool word = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
  return word ? MakeWordNode(text) : MakeSymbolNode(text);
}

}  // namespace kx
