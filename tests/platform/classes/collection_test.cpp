// TCollection: items are owned by their collection, know their index, leave
// it when freed, change owner when moved, and copy through Assign.
#include "platform/classes/collection.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/exceptions.h"
#include "platform/objects/handles.h"

namespace kx {
namespace {

// An item with one value that knows how to copy itself.
class TValueItem : public TCollectionItem {
 public:
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc = ClassDesc::Build<TValueItem>("TValueItem", &TCollectionItem::StaticClass()).Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }
  void Assign(const TPersistent& source) override {
    const auto* item = dynamic_cast<const TValueItem*>(&source);
    if (!item) return TCollectionItem::Assign(source);
    value = item->value;
  }
  int value = 0;
};

// Counts the changes it is told of.
class TCountingCollection : public TCollection {
 public:
  TCountingCollection() : TCollection(TValueItem::StaticClass()) {}
  int updates = 0;

 protected:
  void Update(TCollectionItem*) override { ++updates; }
};

int ValueAt(const TCollection& c, int i) { return static_cast<TValueItem*>(c.Items(i))->value; }

TEST(CollectionTest, ItemsKnowTheirPlaceAndLeaveWhenFreed) {
  TCollection collection(TValueItem::StaticClass());
  auto* a = static_cast<TValueItem*>(collection.Add());
  auto* b = static_cast<TValueItem*>(collection.Add());
  auto* c = static_cast<TValueItem*>(collection.Insert(0));
  EXPECT_EQ(c->ClassName(), "TValueItem");
  EXPECT_EQ(c->Index(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(b->Collection(), &collection);
  EXPECT_EQ(collection.FindItemID(b->ID()), b);

  c->SetIndex(2);
  EXPECT_EQ(collection.Items(2), c);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_THROW(c->SetIndex(3), EListError);

  const ObjectHandle ha = a->Handle();
  delete a;  // freeing an item takes it out
  EXPECT_EQ(collection.Count(), 2);
  EXPECT_EQ(b->Index(), 0);
  EXPECT_THROW(ObjectOf(ha), EAccessViolation);

  const ObjectHandle hb = b->Handle();
  collection.Delete(0);
  EXPECT_THROW(ObjectOf(hb), EAccessViolation);
  EXPECT_EQ(collection.Items(0), c);
  try {
    collection.Items(1);
    ADD_FAILURE() << "no index error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(collection.Delete(-1), EListError);
  EXPECT_THROW(collection.Insert(3), EListError);
}

TEST(CollectionTest, MovingAnItemHandsItsOwnershipOver) {
  auto first = std::make_unique<TCollection>();
  TCollection second;
  TCollectionItem* item = first->Add();
  item->SetCollection(&second);
  EXPECT_EQ(first->Count(), 0);
  EXPECT_EQ(second.Items(0), item);
  const ObjectHandle h = item->Handle();
  first.reset();  // no longer the owner: the item lives on
  EXPECT_EQ(ObjectOf(h), item);
  second.Clear();
  EXPECT_THROW(ObjectOf(h), EAccessViolation);

  auto loose = std::make_unique<TCollectionItem>();  // outside any collection
  EXPECT_EQ(loose->Index(), -1);
  loose->SetCollection(&second);
  EXPECT_EQ(second.Count(), 1);
  loose.release();  // the collection owns it now
}

TEST(CollectionTest, AssignCopiesItemsAndUpdatesOnce) {
  TCountingCollection source, dest;
  for (int v : {1, 2, 3}) static_cast<TValueItem*>(source.Add())->value = v;
  dest.Add();
  dest.updates = 0;
  dest.Assign(source);
  ASSERT_EQ(dest.Count(), 3);
  EXPECT_EQ(ValueAt(dest, 0), 1);
  EXPECT_EQ(ValueAt(dest, 2), 3);
  EXPECT_NE(dest.Items(0), source.Items(0));
  EXPECT_EQ(dest.updates, 1);

  dest.Assign(dest);
  EXPECT_EQ(dest.Count(), 3);

  // Plain items cannot copy themselves: the platform's assignment error.
  TCollection plain, other;
  other.Add();
  try {
    plain.Assign(other);
    ADD_FAILURE() << "assignment of plain items accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TCollectionItem to a TCollectionItem");
  }
}

TEST(CollectionTest, ItemClassMustMakeItems) {
  TCollection wrong(TPersistent::StaticClass());
  EXPECT_THROW(wrong.Add(), EInvalidCast);
  EXPECT_EQ(wrong.Count(), 0);
}

}  // namespace
}  // namespace kx
