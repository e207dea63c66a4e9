// The parser's output list: entries stay where they are while the list
// grows, and any entry reads back, whichever chunk was read or added to
// last, also after the front was given back and after a move.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "engine/front/fs_iilparser_run.h"

namespace kx {
namespace {

// Past the first chunks and into several of the largest ones.
constexpr std::size_t kEntries = 3 * 65536 + 777;

void Fill(TfsOutputList& list, std::size_t count) {
  for (std::size_t i = list.size(); i < count; ++i) list.emplace_back().pos = static_cast<int>(i);
}

TEST(OutputListTest, EntriesReadBackInAnyOrderWhileTheListGrows) {
  TfsOutputList list;
  std::vector<TfsOutputEntry*> where;
  std::mt19937 random(5);
  for (std::size_t i = 0; i < kEntries; ++i) {
    TfsOutputEntry& entry = list.emplace_back();
    entry.pos = static_cast<int>(i);
    where.push_back(&entry);
    // Now and then a read far from the tail, then one near it.
    if (i % 97 == 0) {
      const std::size_t j = random() % (i + 1);
      ASSERT_EQ(&list[j], where[j]) << j;
      ASSERT_EQ(list[i].pos, static_cast<int>(i));
    }
  }
  // Front to back, back to front, and at random.
  for (std::size_t i = 0; i < kEntries; ++i) ASSERT_EQ(list[i].pos, static_cast<int>(i)) << i;
  for (std::size_t i = kEntries; i-- > 0;) ASSERT_EQ(list[i].pos, static_cast<int>(i)) << i;
  for (int k = 0; k < 10000; ++k) {
    const std::size_t j = random() % kEntries;
    ASSERT_EQ(&list[j], where[j]) << j;
  }
}

TEST(OutputListTest, ShrinkingAndGrowingAgainKeepsTheChunks) {
  TfsOutputList list;
  Fill(list, kEntries);
  const TfsOutputEntry* before = &list[70000];
  list.resize(1000);
  EXPECT_EQ(list.size(), 1000u);
  Fill(list, kEntries);
  EXPECT_EQ(&list[70000], before);
  for (std::size_t i = 0; i < kEntries; i += 101) ASSERT_EQ(list[i].pos, static_cast<int>(i)) << i;
}

TEST(OutputListTest, TheRestReadsBackAfterTheFrontWasGivenBackAndAfterAMove) {
  TfsOutputList list;
  Fill(list, kEntries);
  // Read from a chunk that is then given back, as the tree builder does.
  ASSERT_EQ(list[10].pos, 10);
  const std::size_t kept = 2 * 65536 + 5;
  list.ReleaseBefore(kept);
  for (std::size_t i = kept; i < kEntries; ++i) ASSERT_EQ(list[i].pos, static_cast<int>(i)) << i;
  ASSERT_EQ(list[kept + 3].pos, static_cast<int>(kept + 3));
  TfsOutputList moved(std::move(list));
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(moved.size(), kEntries);
  for (std::size_t i = kEntries; i-- > kept;) ASSERT_EQ(moved[i].pos, static_cast<int>(i)) << i;
}

}  // namespace
}  // namespace kx
