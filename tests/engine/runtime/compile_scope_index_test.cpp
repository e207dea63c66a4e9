// The containers a compiled program is made of, at the sizes a large
// script gives them: scopes past the size where they keep a hash index,
// item lists past their inline entry, and the table of executable lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iitemlist.h"
#include "tests/engine/runtime/runtime_fixture.h"

namespace kx {
namespace {

class DummyModule : public TfsRTTIModule {
 public:
  using TfsRTTIModule::TfsRTTIModule;
};

// Scopes of these sizes are scanned, indexed, and indexed after the index
// grew several times.
class LargeScopeTest : public ::testing::TestWithParam<int> {};

TEST_P(LargeScopeTest, LookupRulesHoldAtEverySize) {
  const int n = GetParam();
  TfsScript s;
  std::vector<TfsVariable*> vars;
  for (int i = 0; i < n; ++i) vars.push_back(testing::AddVar(s, "Name" + std::to_string(i), fvtInt));
  for (int i = 0; i < n; ++i) {
    const std::string lower = "name" + std::to_string(i);
    const std::string upper = "NAME" + std::to_string(i);
    ASSERT_EQ(s.FindOwnItem(lower), vars[i]) << lower;
    ASSERT_EQ(s.FindItem(upper), vars[i]) << upper;
  }
  EXPECT_EQ(s.FindOwnItem("Name" + std::to_string(n)), nullptr);
  EXPECT_EQ(s.FindOwnItem("Name"), nullptr);

  // The newest of equal names is found; removing it uncovers the older.
  TfsVariable* shadow = testing::AddVar(s, "name0", fvtString);
  EXPECT_EQ(s.FindOwnItem("NAME0"), shadow);
  std::unique_ptr<TfsObject> taken = s.RemoveItem(shadow);
  EXPECT_EQ(taken.get(), shadow);
  EXPECT_EQ(s.FindOwnItem("NAME0"), vars[0]);

  // A module instance under the empty name is no item, however many
  // entries share that name.
  s.AddItem("", std::make_unique<DummyModule>(s));
  EXPECT_EQ(s.FindOwnItem(""), nullptr);

  // Beyond ASCII the code page folds the letters, indexed or not.
  TfsVariable* umlaut = testing::AddVar(s, "\xC3\x84pfel", fvtInt);
  EXPECT_EQ(s.FindItem("\xC3\xA4PFEL"), umlaut);

  // A local scope sees through to these.
  TfsScript local(&s);
  EXPECT_EQ(local.FindItem("name" + std::to_string(n - 1)), vars[n - 1]);
  EXPECT_EQ(local.FindOwnItem("name0"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeScopeTest, ::testing::Values(3, 17, 70, 1500));

TEST(LargeScopeTest, ClearProgramKeepsTheModulesItemsOfALargeScope) {
  TfsScript s;
  s.SetAddedByState(1);
  std::vector<TfsVariable*> kept;
  for (int i = 0; i < 40; ++i) kept.push_back(testing::AddVar(s, "Std" + std::to_string(i), fvtInt));
  s.SetAddedByState(0);
  for (int i = 0; i < 200; ++i) testing::AddVar(s, "User" + std::to_string(i), fvtInt);
  TfsVariable* hiding = testing::AddVar(s, "std3", fvtInt);
  EXPECT_EQ(s.FindItem("STD3"), hiding);

  s.ClearProgram();
  EXPECT_EQ(s.ItemCount(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(s.FindItem("std" + std::to_string(i)), kept[i]);
  EXPECT_EQ(s.FindItem("User7"), nullptr);
  // The scope takes new items after the clear as before.
  TfsVariable* again = testing::AddVar(s, "User7", fvtInt);
  EXPECT_EQ(s.FindItem("user7"), again);
}

// Notes the order in which list entries are freed.
class Recorded : public TfsItemList {
 public:
  Recorded(std::vector<int>& log, int id) : log_(log), id_(id) {}
  ~Recorded() override { log_.push_back(id_); }

 private:
  std::vector<int>& log_;
  int id_;
};

TEST(ItemListTest, EntriesKeepTheirOrderPastTheInlineEntry) {
  std::vector<int> freed;
  {
    TfsItemList list;
    std::vector<const TfsItemList*> added;
    for (int i = 0; i < 9; ++i) {
      auto entry = i == 4 ? nullptr : std::make_unique<Recorded>(freed, i);
      added.push_back(entry.get());
      EXPECT_EQ(list.Append(std::move(entry)), static_cast<std::size_t>(i));
    }
    ASSERT_EQ(list.Count(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(list.Entry(i), added[i]);

    // Taking out the first, a middle and the last entry closes the gaps.
    std::unique_ptr<TfsItemList> first = list.Remove(added[0]);
    std::unique_ptr<TfsItemList> middle = list.Remove(added[5]);
    std::unique_ptr<TfsItemList> last = list.Remove(added[8]);
    EXPECT_EQ(first.get(), added[0]);
    EXPECT_EQ(list.Remove(added[5]), nullptr);  // no longer there
    const std::vector<const TfsItemList*> rest = {added[1], added[2], added[3], nullptr,
                                                  added[6], added[7]};
    ASSERT_EQ(list.Count(), rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(list.Entry(i), rest[i]);
    EXPECT_TRUE(freed.empty());
  }
  // The removed entries went with their new owners (declared after the
  // list, so freed before it); then the list freed its own first to last.
  EXPECT_EQ(freed, (std::vector<int>{8, 5, 0, 1, 2, 3, 6, 7}));
}

TEST(ItemListTest, ASingleEntryAndAClearedListBehaveAsAnyOther) {
  std::vector<int> freed;
  TfsItemList list;
  EXPECT_EQ(list.Remove(nullptr), nullptr);
  list.Append(std::make_unique<Recorded>(freed, 1));
  ASSERT_EQ(list.Count(), 1u);
  std::unique_ptr<TfsItemList> only = list.Remove(list.Entry(0));
  EXPECT_EQ(list.Count(), 0u);
  list.Append(std::move(only));
  list.Append(std::make_unique<Recorded>(freed, 2));
  list.Clear();
  EXPECT_EQ(freed, (std::vector<int>{1, 2}));
  EXPECT_EQ(list.Count(), 0u);
  list.Append(std::make_unique<Recorded>(freed, 3));
  EXPECT_EQ(list.Count(), 1u);
}

TEST(ItemListTest, GrowsAgainAfterShrinkingAcrossEverySize) {
  // The list keeps no capacity of its own but works it out from the
  // count, so removals that cross a power of two must not lead a later
  // append past the end of the array.
  std::vector<int> freed;
  TfsItemList list;
  std::vector<std::unique_ptr<TfsItemList>> held;
  for (int round = 0; round < 3; ++round) {
    while (list.Count() < 17u + 8u * round) {
      list.Append(std::make_unique<Recorded>(freed, static_cast<int>(list.Count())));
    }
    while (list.Count() > 3) held.push_back(list.Remove(list.Entry(list.Count() - 1)));
  }
  for (int i = 0; i < 40; ++i) list.Append(std::make_unique<Recorded>(freed, 100 + i));
  ASSERT_EQ(list.Count(), 43u);
  for (std::size_t i = 3; i < 43; ++i) {
    list.Remove(list.Entry(3)).reset();  // frees 100, 101, ... in order
  }
  ASSERT_EQ(freed.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(freed[i], 100 + i);
}

TEST(ExecutableLinesTest, OddLineTextsAreListedOnceAsWritten) {
  TfsScript s;
  for (const char* pos : {"12:1", "07:1", "7:2", "07:5", "x:1", "", ":3", "12:9", "99999999:1",
                          "99999999:2", "1048576:1", "1048575:1", "x:2"}) {
    s.RecordExecutableLine("", pos);
  }
  EXPECT_EQ(s.ExecutableLines(""), "12,07,7,x,,99999999,1048576,1048575,");
}

}  // namespace
}  // namespace kx
