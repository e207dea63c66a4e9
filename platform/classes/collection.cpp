/*
 * Keeps the item list and each item's back pointer in step: InsertItem and RemoveItem set both,
 * and an item's constructor, destructor and SetCollection go through them. Deleting an item is
 * therefore enough to take it off the list, which Clear and Delete rely on. Changes end in
 * Changed, which calls Update only while update_count_ is zero, so compound operations raise the
 * count and report once through EndUpdate.
 */
#include "platform/classes/collection.h"

#include <algorithm>
#include <memory>

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/message_format.h"

namespace kx {

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

const ClassDesc& TCollectionItem::StaticClass() {
  static const ClassDesc desc =
      ClassDesc::Build<TCollectionItem>("TCollectionItem", &TPersistent::StaticClass()).Done();
  return desc;
}

void TCollectionItem::SetCollection(TCollection* collection) {
  // Without this, joining the same collection again would move the item to the end and give it a
  // new ID.
  if (collection == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  const int cur = Index();
  if (cur < 0 || cur == index) return;
  auto& items = collection_->items_;
  const std::size_t to = TCollection::Checked(index, collection_->Count());
  const auto at = [&items](std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
  const auto from = static_cast<std::size_t>(cur);
  // Rotating by one place shifts the entries in between: moving index 1 to 3 in A B C D gives A C
  // D B.
  if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
  if (to < from) std::rotate(at(to), at(from), at(from + 1));
  collection_->Changed(nullptr);
}

// --- TCollection ---

TCollection::TCollection(const ClassDesc& item_class) : item_class_(&item_class) {}

TCollection::~TCollection() {
  // Clear takes the count to 2 and back to 1, so Changed stays silent throughout.
  update_count_ = 1;  // a collection being freed tells no one
  Clear();
}

const ClassDesc& TCollection::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TCollection>("TCollection", &TPersistent::StaticClass()).Done();
  return desc;
}

std::size_t TCollection::Checked(int index, int limit) {
  return classes::msg::CheckedListIndex(index, limit);
}

// Makes an item of the item class that belongs to no collection yet.
TCollectionItem* TCollection::NewItem() {
  std::unique_ptr<TObject> object(item_class_->Allocate());
  auto* item = dynamic_cast<TCollectionItem*>(object.get());
  if (!item) throw EInvalidCast(FormatMessage(classes::msg::kNotAnItemClass, {item_class_->Name()}));
  object.release();
  return item;
}

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = NewItem();
  InsertItem(item);
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // Count() + 1 admits the place after the last item. The check comes before NewItem, so a bad
  // index allocates nothing.
  const std::size_t at = Checked(index, Count() + 1);
  TCollectionItem* item = NewItem();
  ++update_count_;  // one change: the item arrives at its place
  InsertItem(item);
  // InsertItem has appended the item, and this brings it forward: with `at` 1, A B C X becomes A X
  // B C.
  std::rotate(items_.begin() + static_cast<std::ptrdiff_t>(at), items_.end() - 1, items_.end());
  EndUpdate();
  return item;
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  item->collection_ = this;
  // IDs count up and are not handed out again after a removal, so an item that leaves and rejoins
  // gets a new one.
  item->id_ = next_id_++;
  Changed(nullptr);
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // The item must be in the list, since erasing end() is undefined; SetCollection ensures it by
  // asking the item's own collection.
  items_.erase(std::find(items_.begin(), items_.end(), item));
  item->collection_ = nullptr;
  Changed(nullptr);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  ++update_count_;
  while (!items_.empty()) delete items_.back();  // each item takes itself out
  EndUpdate();
}

void TCollection::Delete(int index) { delete items_[Checked(index)]; }

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_) {
    if (item->id_ == id) return item;
  }
  return nullptr;
}

void TCollection::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (!other) return TPersistent::Assign(source);
  if (other == this) return;
  ++update_count_;
  try {
    Clear();
    for (const TCollectionItem* item : other->items_) Add()->Assign(*item);
  } catch (...) {
    // The items copied so far stay, but the count must still drop, or later changes would go
    // unreported.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ == 0) Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* item) {
  if (update_count_ == 0) Update(item);
}

void TCollection::Update(TCollectionItem*) {}

}  // namespace kx
