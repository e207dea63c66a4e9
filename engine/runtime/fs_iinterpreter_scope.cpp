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
  if (onRunLine_ && root_ != this) root_->runLineState_.fetch_sub(kOneListener, std::memory_order_relaxed);
  // Statements refer to items, so they go first; then the items, last
  // entered first, as later items may hold on to earlier ones.
  mainBlock_.reset();
  // Lookups made while the items go scan what is left.
  index_.clear();
  while (!items_.empty()) {
    std::unique_ptr<TfsObject> owned = std::move(items_.back().owned);
    items_.pop_back();
    owned.reset();
  }
}

namespace {

constexpr std::uint32_t kNoEntry = UINT32_MAX;
// Scopes up to this size are scanned, newest first; local scopes rarely
// grow beyond it, the global scope always does.
constexpr std::size_t kScanLimit = 16;

}  // namespace

void TfsScript::Insert(std::string_view name, TfsObject* object, TfsCustomVariable* item,
                       std::unique_ptr<TfsObject> owned) {
  std::string key = NameKey(name);
  const std::uint32_t hash = NameKeyHash(key);
  items_.push_back(Entry{std::move(key), object, item, std::move(owned), hash});
  localValuesValid_ = false;
  if (items_.size() <= kScanLimit) return;
  // Keep the table at most half full.
  if (index_.size() < 2 * items_.size()) {
    RebuildIndex();
  } else {
    IndexEntry(static_cast<std::uint32_t>(items_.size() - 1));
  }
}

void TfsScript::IndexEntry(std::uint32_t at) {
  const Entry& entry = items_[at];
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = entry.hash & mask;; slot = (slot + 1) & mask) {
    std::uint32_t& taken = index_[slot];
    // An older entry of the same key gives way: the newest is found.
    if (taken == kNoEntry || (items_[taken].hash == entry.hash && items_[taken].key == entry.key)) {
      taken = at;
      return;
    }
  }
}

void TfsScript::RebuildIndex() {
  index_.clear();
  if (items_.size() <= kScanLimit) {
    index_.shrink_to_fit();
    return;
  }
  std::size_t size = 64;
  while (size < 4 * items_.size()) size *= 2;
  index_.assign(size, kNoEntry);
  for (std::uint32_t i = 0; i < items_.size(); ++i) IndexEntry(i);
}

void TfsScript::AddItem(std::string_view name, std::unique_ptr<TfsObject> object) {
  TfsObject* raw = object.get();
  auto* item = ObjectCast<TfsCustomVariable>(raw);
  if (item) item->SetAddedBy(addedBy_);
  Insert(name, raw, item, std::move(object));
}

void TfsScript::AddItemLink(std::string_view name, TfsCustomVariable* item) {
  Insert(name, item, item, nullptr);
}

std::unique_ptr<TfsObject> TfsScript::RemoveItem(const TfsObject* object) {
  auto it = std::find_if(items_.rbegin(), items_.rend(),
                         [object](const Entry& e) { return e.object == object; });
  if (it == items_.rend()) return nullptr;
  std::unique_ptr<TfsObject> owned = std::move(it->owned);
  items_.erase(std::next(it).base());
  localValuesValid_ = false;
  RebuildIndex();
  return owned;
}

const TfsScript::Entry* TfsScript::FindEntry(const TfsNameQuery& name) const {
  const std::uint32_t hash = name.Hash();
  if (index_.empty()) {
    for (std::size_t i = items_.size(); i-- > 0;) {
      const Entry& e = items_[i];
      if (e.hash == hash && name.Matches(e.key)) return &e;
    }
    return nullptr;
  }
  const std::size_t mask = index_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t at = index_[slot];
    if (at == kNoEntry) return nullptr;
    const Entry& e = items_[at];
    if (e.hash == hash && name.Matches(e.key)) return &e;
  }
}

TfsCustomVariable* TfsScript::FindOwnItem(std::string_view name) const {
  const Entry* e = FindEntry(TfsNameQuery(name));
  return e ? e->item : nullptr;
}

TfsCustomVariable* TfsScript::FindItem(std::string_view name) const {
  const TfsNameQuery query(name);
  for (const TfsScript* s = this; s; s = s->parent_) {
    if (const Entry* e = s->FindEntry(query); e && e->item) return e->item;
  }
  return nullptr;
}

TfsClassVariable* TfsScript::FindClassItem(std::string_view name) const {
  return ObjectCast<TfsClassVariable>(FindItem(name));
}

const std::vector<TfsCustomVariable*>& TfsScript::CollectLocalValueItems() const {
  localValues_.clear();
  for (const Entry& e : items_) {
    if (ObjectCast<TfsVariable>(e.item) || ObjectCast<TfsParamItem>(e.item)) {
      localValues_.push_back(e.item);
    }
  }
  localValuesValid_ = true;
  return localValues_;
}

}  // namespace kx
