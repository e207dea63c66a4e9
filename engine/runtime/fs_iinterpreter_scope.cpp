// The item list of a scope and lookup through the parent chain.
#include <algorithm>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_istatements.h"
#include "engine/runtime/fs_iname.h"
#include "platform/text/ansi.h"

namespace kx {

TfsScript::TfsScript(TfsScript* parent)
    : parent_(parent),
      root_(parent ? &parent->Root() : this),
      mainBlock_(std::make_unique<TfsStatement>(this, "", "")) {}

TfsScript::~TfsScript() {
  // Statements refer to items, so they go first; then the items, last
  // entered first, as later items may hold on to earlier ones.
  mainBlock_.reset();
  while (!items_.empty()) {
    std::unique_ptr<TfsObject> owned = std::move(items_.back().owned);
    items_.pop_back();
    owned.reset();
  }
}

void TfsScript::Insert(Entry entry) {
  // In front of the entries of the same name, so the newest is found first.
  auto at = std::lower_bound(items_.begin(), items_.end(), entry.key,
                             [](const Entry& e, const std::string& key) { return e.key < key; });
  items_.insert(at, std::move(entry));
  localValuesValid_ = false;
}

void TfsScript::AddItem(std::string_view name, std::unique_ptr<TfsObject> object) {
  TfsObject* raw = object.get();
  auto* item = dynamic_cast<TfsCustomVariable*>(raw);
  if (item) item->SetAddedBy(addedBy_);
  Insert(Entry{NameKey(name), raw, item, std::move(object)});
}

void TfsScript::AddItemLink(std::string_view name, TfsCustomVariable* item) {
  Insert(Entry{NameKey(name), item, item, nullptr});
}

std::unique_ptr<TfsObject> TfsScript::RemoveItem(const TfsObject* object) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [object](const Entry& e) { return e.object == object; });
  if (it == items_.end()) return nullptr;
  std::unique_ptr<TfsObject> owned = std::move(it->owned);
  items_.erase(it);
  localValuesValid_ = false;
  return owned;
}

const TfsScript::Entry* TfsScript::FindEntry(const std::string& key) const {
  auto at = std::lower_bound(items_.begin(), items_.end(), key,
                             [](const Entry& e, const std::string& k) { return e.key < k; });
  return at != items_.end() && at->key == key ? &*at : nullptr;
}

TfsCustomVariable* TfsScript::FindOwnItem(std::string_view name) const {
  const Entry* e = FindEntry(NameKey(name));
  return e ? e->item : nullptr;
}

TfsCustomVariable* TfsScript::FindItemByKey(const std::string& key) const {
  for (const TfsScript* s = this; s; s = s->parent_) {
    if (const Entry* e = s->FindEntry(key); e && e->item) return e->item;
  }
  return nullptr;
}

TfsCustomVariable* TfsScript::FindItem(std::string_view name) const {
  return FindItemByKey(NameKey(name));
}

TfsClassVariable* TfsScript::FindClassItem(std::string_view name) const {
  return dynamic_cast<TfsClassVariable*>(FindItem(name));
}

const std::vector<TfsCustomVariable*>& TfsScript::CollectLocalValueItems() const {
  localValues_.clear();
  for (const Entry& e : items_) {
    if (dynamic_cast<TfsVariable*>(e.item) || dynamic_cast<TfsParamItem*>(e.item)) {
      localValues_.push_back(e.item);
    }
  }
  localValuesValid_ = true;
  return localValues_;
}

}  // namespace kx
