// Large memory for pools and tables: a request of a large page or more is
// aligned to that size (what lets the system back it with large pages),
// smaller ones come from the heap, and a container on the allocator keeps
// its contents while it grows across the boundary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/front/fs_largeblock.h"

namespace kx {
namespace {

TEST(LargeBlockTest, LargeRequestsAreAlignedToTheLargePageSize) {
  for (const std::size_t bytes : {kLargeBlockSize, kLargeBlockSize + 1, 3 * kLargeBlockSize}) {
    auto* memory = static_cast<unsigned char*>(AllocateLarge(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kLargeBlockSize, 0u) << bytes;
    memory[0] = 1;
    memory[bytes - 1] = 2;
    EXPECT_EQ(memory[0] + memory[bytes - 1], 3);
    FreeLarge(memory, bytes);
  }
}

TEST(LargeBlockTest, SmallRequestsComeFromTheHeap) {
  auto* memory = static_cast<char*>(AllocateLarge(100));
  std::memset(memory, 'x', 100);
  EXPECT_EQ(memory[99], 'x');
  FreeLarge(memory, 100);
}

TEST(LargeBlockTest, VectorGrowsAcrossTheLargeSizeKeepingItsContents) {
  std::vector<std::int32_t, TfsLargeAllocator<std::int32_t>> values;
  const std::int32_t count = static_cast<std::int32_t>(kLargeBlockSize / sizeof(std::int32_t)) * 2;
  for (std::int32_t i = 0; i < count; ++i) values.push_back(i);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % kLargeBlockSize, 0u);
  std::int64_t sum = 0;
  for (const std::int32_t v : values) sum += v;
  EXPECT_EQ(sum, std::int64_t{count} * (count - 1) / 2);
}

// Heap memory need not start on a page: preparing it faults in only the
// whole pages inside the range and changes no byte, inside or around it.
TEST(LargeBlockTest, PreparingHeapMemoryAtAnyOffsetKeepsItsContents) {
  std::vector<unsigned char> heap(300 * 1024 + 13);
  for (std::size_t i = 0; i < heap.size(); ++i) heap[i] = static_cast<unsigned char>(i % 241 + 1);
  for (const std::size_t offset : {std::size_t{0}, std::size_t{3}, std::size_t{4095}}) {
    PrepareLarge(heap.data() + offset, 5, heap.size() - offset - 7);
    PrepareLarge(heap.data() + offset, 10, 11);  // less than a page
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < heap.size(); ++i) {
    if (heap[i] != static_cast<unsigned char>(i % 241 + 1)) ++changed;
  }
  EXPECT_EQ(changed, 0u);
}

// Discarding gives back whole pages inside the range only: the bytes
// around it, on the pages it only touches, keep their contents, and the
// memory stays usable. Preparing keeps everything.
TEST(LargeBlockTest, DiscardingAndPreparingKeepWhatLiesOutsideTheRange) {
  const std::size_t bytes = 2 * kLargeBlockSize;
  auto* memory = static_cast<unsigned char*>(AllocateLarge(bytes, TfsLargeFill::kSlowly));
  PrepareLarge(memory, 0, 64 * 1024);
  for (std::size_t i = 0; i < bytes; ++i) memory[i] = static_cast<unsigned char>(i % 251 + 1);
  const std::size_t from = 100, to = 3 * 4096 + 5;
  DiscardLarge(memory, bytes, from, to);
  PrepareLarge(memory, to, bytes);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    if ((i < from || i >= to) && memory[i] != static_cast<unsigned char>(i % 251 + 1)) ++changed;
  }
  EXPECT_EQ(changed, 0u);
  memory[from] = 7;
  memory[to - 1] = 8;
  EXPECT_EQ(memory[from] + memory[to - 1], 15);
  DiscardLarge(memory, bytes, 0, bytes);  // all of it, twice
  DiscardLarge(memory, bytes, 0, bytes);
  memory[bytes - 1] = 9;
  EXPECT_EQ(memory[bytes - 1], 9);
  FreeLarge(memory, bytes);
}

}  // namespace
}  // namespace kx
