// Long expressions without deep native recursion: freeing a tree, and
// cutting left-deep chains into segments that evaluate one after the other.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/runtime/fs_iexpression.h"

namespace kx {

TfsExpressionNode::~TfsExpressionNode() {
  // Children with children of their own wait in a list instead of being
  // freed from inside their parent's destructor.
  std::vector<std::unique_ptr<TfsExpressionNode>> pending;
  auto release = [&pending](std::unique_ptr<TfsExpressionNode>& child) {
    if (!child) return;
    if (child->left_ || child->right_) {
      pending.push_back(std::move(child));
    } else {
      child.reset();
    }
  };
  release(left_);
  release(right_);
  while (!pending.empty()) {
    std::unique_ptr<TfsExpressionNode> node = std::move(pending.back());
    pending.pop_back();
    release(node->left_);
    release(node->right_);
  }
}

// The leaf that stands for the segment below: it reads the value that
// segment gave, in place.
class TfsChainNode::Slot final : public TfsExpressionNode {
 public:
  explicit Slot(const TfsExpressionNode& below) {
    SetType(below.Type());
    SetTypeName(below.TypeName());
    SetPure(true);
    stored_ = &Value();
  }
  Variant ReadValue() override { return Value(); }
};

// A segment reads its slot before anything else (the slot is its deepest
// left operand), so a recursive evaluation of the same chain from inside a
// segment cannot overwrite a value still wanted.
Variant TfsChainNode::ReadValue() {
  Variant value = segments_[0]->ReadValue();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i]->Value() = std::move(value);
    value = segments_[i + 1]->ReadValue();
  }
  return value;
}

int TfsChainNode::BoundDepth(std::unique_ptr<TfsExpressionNode>& rootSlot, TfsExpressionNode* top) {
  TfsExpressionNode* node = top;
  while (node->Left()) node = node->Left();
  std::vector<std::unique_ptr<TfsExpressionNode>> segments;
  std::vector<Slot*> slots;
  int below = 0;    // depth of the node's left subtree as it stands now
  int deepest = 0;  // the deepest segment cut off
  int depth = 0;
  for (;;) {
    const int right = node->Right() ? BoundDepth(rootSlot, node->Right()) : 0;
    if (below >= kChainSegment) {
      deepest = std::max(deepest, below);
      segments.push_back(node->TakeLeft());
      auto slot = std::make_unique<Slot>(*segments.back());
      slots.push_back(slot.get());
      node->AddNode(std::move(slot));  // into the free left side
      below = 1;
    }
    depth = std::max(below, right) + 1;
    if (node == top) break;
    node = node->Parent();
    below = depth;
  }
  if (segments.empty()) return depth;

  auto chain = std::make_unique<TfsChainNode>();
  chain->SetType(top->Type());
  chain->SetTypeName(top->TypeName());
  chain->CopySourcePos(*top);
  chain->SetPure(top->IsPure());
  TfsExpressionNode* parent = top->Parent();
  segments.push_back(parent ? parent->RemoveNode(top) : std::move(rootSlot));
  chain->segments_ = std::move(segments);
  chain->slots_ = std::move(slots);
  if (parent) {
    parent->AddNode(std::move(chain));  // back into the right side
  } else {
    rootSlot = std::move(chain);
  }
  return std::max(deepest, depth) + 1;
}

}  // namespace kx
