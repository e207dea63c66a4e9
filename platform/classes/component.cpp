/*
 * Maintains a tree of named components, in which Attach and Detach change a component's owner
 * pointer and its owner's list together. InsertComponent checks for ownership cycles and name
 * clashes before it moves anything, and Notification then carries the news down the tree. Free
 * notifications are a second link, kept on both sides so that whichever component goes first can
 * clear the other's entry. Destruction has a fixed order: free notifications, then owned
 * components, then leaving the owner.
 */
#include "platform/classes/component.h"

#include <algorithm>

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

void Erase(std::vector<TComponent*>& list, const TComponent* component) {
  list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

bool Contains(const std::vector<TComponent*>& list, const TComponent* component) {
  return std::find(list.begin(), list.end(), component) != list.end();
}

}  // namespace

const ClassDesc& TComponent::StaticClass() {
  static const ClassDesc desc =
      ClassDesc::Build<TComponent>("TComponent", &TPersistent::StaticClass())
          .Property({"Name", PropKind::LString, "TComponentName",
                     [](TObject& o) { return Variant(static_cast<TComponent&>(o).Name()); },
                     [](TObject& o, const Variant& v) { static_cast<TComponent&>(o).SetName(v.ToString()); },
                     {}})
          .Property({"Tag", PropKind::Integer, "Longint",
                     [](TObject& o) { return Variant(static_cast<TComponent&>(o).Tag()); },
                     [](TObject& o, const Variant& v) { static_cast<TComponent&>(o).SetTag(v.ToInteger()); },
                     {}})
          .Done();
  return desc;
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  // Those who asked hear first, while everything this owns still exists.
  while (!free_notifies_.empty()) {
    // Taken off the list before the call, and the list is read afresh on each pass, because a
    // Notification may remove further entries.
    TComponent* other = free_notifies_.back();
    free_notifies_.pop_back();
    Erase(other->free_notifies_, this);  // even if its Notification forgets to
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  // Comes last, so the owner hears of the removal once the owned components are gone. When the
  // owner itself is deleting this one, DestroyComponents has already cleared owner_ and nothing is
  // sent.
  if (owner_) owner_->RemoveComponent(this);
}

bool TComponent::IsValidName(std::string_view name) {
  if (name.empty()) return true;
  if (!IsNameStart(name.front())) return false;
  return std::all_of(name.begin() + 1, name.end(), IsNameChar);
}

void TComponent::SetName(std::string_view name) {
  if (name == name_) return;
  if (!IsValidName(name)) throw EComponentError(FormatMessage(classes::msg::kInvalidName, {name}));
  // May raise, so it runs before name_ changes and a refused component keeps its old name. Without
  // an owner there are no siblings to clash with.
  if (owner_) owner_->ValidateRename(this, name_, name);
  name_ = name;
}

void TComponent::ValidateRename(const TComponent* component, std::string_view current,
                                std::string_view name) const {
  // InsertComponent passes "" as the current name, so an unnamed newcomer passes here while a
  // named one is looked up among the owned components.
  if (SameText(current, name)) return;  // a change of letter case only
  const TComponent* holder = FindComponent(name);
  if (holder && holder != component) {
    throw EComponentError(FormatMessage(classes::msg::kDuplicateName, {name}));
  }
}

TComponent* TComponent::Components(int index) const {
  return components_[classes::msg::CheckedListIndex(index, ComponentCount())];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  // Several components may be unnamed, so an empty name identifies none of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  // Walks from this up to the root: if the newcomer is this or one of its owners, attaching it
  // would close a loop of ownership.
  for (const TComponent* o = this; o; o = o->owner_) {
    if (o == component) throw EComponentError(classes::msg::kOwnerCycle);
  }
  // Checked before anything changes: a refused component stays where it was.
  ValidateRename(component, "", component->name_);
  if (component->owner_) component->owner_->RemoveComponent(component);
  Attach(component);
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  // Sent before Detach, while the component is still in the list, so it hears of its own removal
  // along with its siblings.
  Notification(component, TOperation::opRemove);
  Detach(component);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Detached first, so that the child's destructor finds no owner and does not call back into
    // RemoveComponent while this list is being emptied.
    Detach(last);
    delete last;
  }
}

void TComponent::Attach(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Detach(TComponent* component) {
  Erase(components_, component);
  component->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (owner_ && component->owner_ == owner_) return;  // siblings hear through the owner
  if (!Contains(free_notifies_, component)) free_notifies_.push_back(component);
  if (!Contains(component->free_notifies_, this)) component->free_notifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  ForgetFreeNotify(component);
}

void TComponent::ForgetFreeNotify(TComponent* component) {
  Erase(free_notifies_, component);
  Erase(component->free_notifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component) ForgetFreeNotify(component);
  // Last first; a component may leave while it hears of another.
  for (std::size_t i = components_.size(); i > 0;) {
    --i;
    components_[i]->Notification(component, operation);
    // Several components may have left during the call. If index 4 of 5 was just told and three
    // are gone, i drops from 4 to the new size 2, and index 1 is next.
    if (i > components_.size()) i = components_.size();
  }
}

const ClassDesc& TDataModule::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TDataModule>("TDataModule", &TComponent::StaticClass()).Done();
  return desc;
}

}  // namespace kx
