// Positions in one word, and item lists that keep one entry in place: what
// goes in comes out unchanged, whatever its form, size or order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/fs_iitemlist.h"
#include "engine/runtime/fs_ipackedpos.h"

namespace kx {
namespace {

// Numbers and every text that does not read back the same from numbers.
TEST(PackedPosTest, EveryTextComesBackAsItWasAssigned) {
  const std::string texts[] = {"",
                               "1:1",
                               "0:0",
                               "20000:17",
                               "4294967295:2147483647",
                               "4294967296:1",
                               "1:2147483648",
                               "007:3",
                               "3:07",
                               "1:",
                               ":5",
                               "12",
                               "1:2:3",
                               "-1:4",
                               "a:b",
                               std::string(300, 'p')};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      TfsPackedPos p;
      p.Assign(first);
      EXPECT_EQ(p.Text(), first);
      EXPECT_EQ(p.Empty(), first.empty());
      p.Assign(second);
      EXPECT_EQ(p.Text(), second) << first << " then " << second;
      TfsPackedPos copy;
      copy.Assign(p);
      p.Assign(p);
      EXPECT_EQ(copy.Text(), second);
      EXPECT_EQ(p.Text(), second);
      copy.Assign("9:9");  // the copy owns what it holds
      EXPECT_EQ(p.Text(), second);
    }
  }
}

// An entry that records, when it goes, what its list showed of it.
struct Probe : TfsItemList {
  Probe(int id, std::vector<int>& gone) : id(id), gone(gone) {}
  ~Probe() override { gone.push_back(id); }
  int id;
  std::vector<int>& gone;
};

int IdAt(const TfsItemList& list, std::size_t i) {
  const auto* probe = static_cast<const Probe*>(list.Entry(i));
  return probe ? probe->id : -1;
}

TEST(ItemListTest, EntriesSurviveGrowingAndShrinkingThroughOne) {
  std::vector<int> gone;
  TfsItemList list;
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(list.Append(n == 3 ? nullptr : std::make_unique<Probe>(n, gone)), static_cast<std::size_t>(n));
    for (int i = 0; i <= n; ++i) EXPECT_EQ(IdAt(list, static_cast<std::size_t>(i)), i == 3 ? -1 : i) << n;
  }
  // Down to one entry, then none, from the middle and the ends.
  std::vector<int> kept;
  for (int i = 0; i < 20; ++i) kept.push_back(i == 3 ? -1 : i);
  const int order[] = {10, 0, 19, 5, 1, 2, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18};
  for (const int id : order) {
    const TfsItemList* entry = nullptr;
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (IdAt(list, i) == id) entry = list.Entry(i);
    std::unique_ptr<TfsItemList> taken = list.Remove(entry);
    ASSERT_EQ(taken.get(), entry);
    std::erase(kept, id);
    ASSERT_EQ(list.Count(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(IdAt(list, i), kept[i]);
  }
  ASSERT_EQ(list.Count(), 1u);  // the empty entry is what is left
  EXPECT_EQ(list.Entry(0), nullptr);
  Probe outsider(99, gone);
  EXPECT_EQ(list.Remove(&outsider), nullptr);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Remove(nullptr), nullptr);
  EXPECT_EQ(list.Count(), 0u);
  list.Append(std::make_unique<Probe>(50, gone));
  list.Append(std::make_unique<Probe>(51, gone));
  gone.clear();
  list.Clear();
  EXPECT_EQ(gone, (std::vector<int>{50, 51}));
  EXPECT_EQ(list.Count(), 0u);
}

// Clear frees first to last, and an entry that goes sees itself gone from
// the list already, the entries behind it still there.
TEST(ItemListTest, ClearFreesInOrderWhileTheListStillShowsTheRest) {
  for (const int size : {1, 2, 7}) {
    std::vector<int> gone;
    std::vector<std::string> seen;
    auto list = std::make_unique<TfsItemList>();
    struct Watcher : Probe {
      Watcher(int id, std::vector<int>& gone, const TfsItemList& list, std::vector<std::string>& seen)
          : Probe(id, gone), list(list), seen(seen) {}
      ~Watcher() override {
        std::string view;
        for (std::size_t i = 0; i < list.Count(); ++i) view += std::to_string(IdAt(list, i)) + " ";
        seen.push_back(view);
      }
      const TfsItemList& list;
      std::vector<std::string>& seen;
    };
    for (int i = 0; i < size; ++i) list->Append(std::make_unique<Watcher>(i, gone, *list, seen));
    list->Clear();
    std::vector<int> order;
    for (int i = 0; i < size; ++i) order.push_back(i);
    EXPECT_EQ(gone, order);
    for (int i = 0; i < size; ++i) {
      std::string want;
      for (int k = 0; k < size; ++k) want += std::to_string(k <= i ? -1 : k) + " ";
      EXPECT_EQ(seen[static_cast<std::size_t>(i)], want) << size;
    }
  }
}

}  // namespace
}  // namespace kx
