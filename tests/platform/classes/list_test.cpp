// TList: indexes returned by Add and Remove, insertion and moves, index
// errors, and entries whose objects were freed elsewhere.
#include "platform/classes/list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/exceptions.h"

namespace kx {
namespace {

// Reads through Items, which throws for an entry whose object was freed, so use it only on lists
// whose entries are null or still alive.
std::vector<TObject*> ItemsOf(const TList& list) {
  std::vector<TObject*> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Items(i));
  return items;
}

TEST(ListTest, AddRemoveInsertAndMoveKeepOrder) {
  TObject a, b, c, d;
  TList list;
  EXPECT_EQ(list.Add(&a), 0);
  EXPECT_EQ(list.Add(&b), 1);
  EXPECT_EQ(list.Add(nullptr), 2);  // nil entries count like others
  EXPECT_EQ(list.IndexOf(nullptr), 2);
  EXPECT_EQ(list.Remove(&b), 1);
  EXPECT_EQ(list.Remove(&b), -1);
  EXPECT_EQ(list.IndexOf(&b), -1);
  list.Insert(0, &c);
  list.Insert(3, &d);  // at Count: appends
  EXPECT_EQ(ItemsOf(list), (std::vector<TObject*>{&c, &a, nullptr, &d}));
  // The target is the index the entry has once the move is done: taking c from 0 leaves a, nil, d,
  // and placing it at 3 puts it last.
  list.Move(0, 3);
  EXPECT_EQ(ItemsOf(list), (std::vector<TObject*>{&a, nullptr, &d, &c}));
  list.Move(3, 1);
  EXPECT_EQ(ItemsOf(list), (std::vector<TObject*>{&a, &c, nullptr, &d}));
  list.Exchange(0, 3);
  list.SetItems(2, &b);
  EXPECT_EQ(ItemsOf(list), (std::vector<TObject*>{&d, &c, &b, &a}));
  list.Add(&a);
  // The list is d, c, b, a, a here; removing the a at 3 slides the second one down into its place,
  // so IndexOf gives 3 again.
  EXPECT_EQ(list.Remove(&a), 3);  // the first occurrence
  EXPECT_EQ(list.IndexOf(&a), 3);
  list.Delete(0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ListTest, IndexErrorsNameTheIndex) {
  TObject a;
  TList list;
  list.Add(&a);
  const struct {
    std::function<void()> call;
    // The index the message must name, which is the argument out of range and not always the
    // first: Move(0, 1) on one entry reports 1.
    int index;
  } cases[] = {
      {[&] { list.Items(1); }, 1},          {[&] { list.Items(-1); }, -1},
      {[&] { list.SetItems(1, &a); }, 1},   {[&] { list.Delete(1); }, 1},
      {[&] { list.Insert(2, &a); }, 2},     {[&] { list.Insert(-1, &a); }, -1},
      {[&] { list.Move(0, 1); }, 1},        {[&] { list.Exchange(4, 0); }, 4},
      {[&] { list.ItemHandle(3); }, 3},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for index " << c.index;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.index) + ")");
    }
  }
  // The refused inserts and deletes left the single entry in place.
  EXPECT_EQ(list.Count(), 1);
}

TEST(ListTest, EntriesOfFreedObjectsStayButCannotBeRead) {
  TList list;
  auto gone = std::make_unique<TObject>();
  list.Add(gone.get());
  // Taken while the object is alive, since the pointer cannot be used after the reset below.
  const ObjectHandle handle = gone->Handle();
  gone.reset();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemHandle(0), handle);
  EXPECT_THROW(list.Items(0), EAccessViolation);
  // Even at the same address the new object must not match the stale entry, so an entry's identity
  // cannot rest on its pointer alone.
  auto fresh = std::make_unique<TObject>();  // may reuse the address
  EXPECT_EQ(list.IndexOf(fresh.get()), -1);
  EXPECT_EQ(list.Remove(fresh.get()), -1);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace kx
