#include "engine/front/fs_largeblock.h"

#include <cstdint>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KX_LARGE_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_LARGE_FROM_HEAP 1
#endif
#endif
#if !defined(__linux__)
#define KX_LARGE_FROM_HEAP 1
#endif

namespace kx {

namespace {

#ifndef KX_LARGE_FROM_HEAP
std::size_t WholeBlocks(std::size_t bytes) {
  return (bytes + kLargeBlockSize - 1) & ~(kLargeBlockSize - 1);
}
#endif

}  // namespace

// Large memory is mapped from the system and unmapped when freed, so that
// a freed syntax tree or output table leaves the process at once: the
// general allocator would keep it for later, and the peak of a compile is
// the tree and the program it becomes, side by side. Under
// AddressSanitizer it comes from the heap, where uses after free are
// caught.
void* AllocateLarge(std::size_t bytes, TfsLargeFill fill) {
  if (bytes < kLargeBlockSize) return ::operator new(bytes);
#ifdef KX_LARGE_FROM_HEAP
  (void)fill;
  return ::operator new(bytes, std::align_val_t{kLargeBlockSize});
#else
  const std::size_t size = WholeBlocks(bytes);
  // Mapped one block larger, then trimmed to a start on a block boundary.
  void* raw = mmap(nullptr, size + kLargeBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto raw_start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (raw_start + kLargeBlockSize - 1) & ~(std::uintptr_t{kLargeBlockSize} - 1);
  const std::size_t head = start - raw_start;
  if (head != 0) munmap(raw, head);
  const std::size_t tail = kLargeBlockSize - head;
  if (tail != 0) munmap(reinterpret_cast<void*>(start + size), tail);
  void* memory = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  if (fill == TfsLargeFill::kAtOnce) (void)madvise(memory, size, MADV_HUGEPAGE);  // a hint; refused is fine
#endif
  return memory;
#endif
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
  if (memory == nullptr) return;
  if (bytes < kLargeBlockSize) {
    ::operator delete(memory);
    return;
  }
#ifdef KX_LARGE_FROM_HEAP
  ::operator delete(memory, std::align_val_t{kLargeBlockSize});
#else
  munmap(memory, WholeBlocks(bytes));
#endif
}

void PrepareLarge(void* memory, std::size_t from, std::size_t to) noexcept {
#if defined(KX_LARGE_FROM_HEAP) || !defined(MADV_POPULATE_WRITE)
  (void)memory;
  (void)from;
  (void)to;
#else
  if (memory == nullptr || from >= to) return;
  // The whole pages in the range: memory from the heap need not start on
  // a page.
  constexpr std::uintptr_t kPage = 4096;
  const auto base = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t first = (base + from + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (base + to) & ~(kPage - 1);
  if (first >= last) return;
  (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);  // refused is fine
#endif
}

void DiscardLarge(void* memory, std::size_t bytes, std::size_t from, std::size_t to) noexcept {
#ifdef KX_LARGE_FROM_HEAP
  (void)memory;
  (void)bytes;
  (void)from;
  (void)to;
#else
  if (memory == nullptr || bytes < kLargeBlockSize || to > bytes) return;
  constexpr std::size_t kPage = 4096;
  const std::size_t first = (from + kPage - 1) & ~(kPage - 1);
  const std::size_t last = to & ~(kPage - 1);
  if (first >= last) return;
  (void)madvise(static_cast<char*>(memory) + first, last - first, MADV_DONTNEED);
#endif
}

}  // namespace kx
