// TCollection and TCollectionItem: a list that owns its items, all of one
// item class. An item knows its collection and its index; freeing an item
// takes it out of its collection, and moving it to another collection
// hands its ownership over.
#pragma once

#include <vector>

#include "platform/classes/persistent.h"

namespace kx {

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  // An item outside any collection; its creator owns it.
  TCollectionItem() = default;
  // An item appended to `collection`, which then owns it.
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  TCollection* Collection() const { return collection_; }  // not owned
  // Leaves the current collection (if any) and joins `collection` (if
  // any) as its last item.
  void SetCollection(TCollection* collection);
  // The position in the collection, -1 outside one.
  int Index() const;
  void SetIndex(int index);
  // A number unique within the collection, given when the item joins it.
  int ID() const { return id_; }

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;  // the owner, not owned
  int id_ = 0;
};

class TCollection : public TPersistent {
 public:
  // A collection of `item_class` items (TCollectionItem or a descendant).
  explicit TCollection(const ClassDesc& item_class = TCollectionItem::StaticClass());
  ~TCollection() override;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // A new item of the item class, appended.
  TCollectionItem* Add();
  // A new item of the item class, inserted before `index` (0 .. Count).
  TCollectionItem* Insert(int index);
  // Frees every item.
  void Clear();
  // Frees the item at the index.
  void Delete(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int index) const { return items_[Checked(index)]; }
  // Copies `source` into the item at the index.
  void SetItems(int index, const TCollectionItem& source) { Items(index)->Assign(source); }
  // The item with that ID, null when none.
  TCollectionItem* FindItemID(int id) const;
  const ClassDesc& ItemClass() const { return *item_class_; }

  // Replaces the items by copies (Assign) of another collection's items.
  void Assign(const TPersistent& source) override;

  // Changes between BeginUpdate and the matching EndUpdate are told once.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();

 protected:
  // Told after a change: of `item`, or of the collection as a whole (null).
  virtual void Update(TCollectionItem* item);

 private:
  friend class TCollectionItem;
  std::size_t Checked(int index) const { return Checked(index, Count()); }
  static std::size_t Checked(int index, int limit);
  TCollectionItem* NewItem();
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void Changed(TCollectionItem* item);

  const ClassDesc* item_class_;
  std::vector<TCollectionItem*> items_;  // owned: freed when removed by Delete/Clear or with the collection
  int next_id_ = 0;
  int update_count_ = 0;
};

}  // namespace kx
