// Large memory for the engine's pools and per-text tables (syntax-tree
// elements, program objects, the parser's output and position tables). A
// structure that fills megabytes would otherwise take one page fault per
// 4 KiB on first touch; memory of at least kLargeBlockSize, aligned to that
// size, is offered to the system as large pages instead, so a big script
// costs a few faults while a small one never asks for such memory. Freed
// large memory goes back to the system at once.
#pragma once

#include <cstddef>

namespace kx {

inline constexpr std::size_t kLargeBlockSize = std::size_t{2} << 20;

// How large memory is filled. Memory written front to back at once (a
// table, the parser's output) is offered as large pages: few faults, and
// all of it is used. Memory that fills slowly over a run (the runtime's
// object slabs) is not: a large page is resident whole from its first
// touch, and the last slab of a program would cost its full size however
// little of it is used.
enum class TfsLargeFill { kAtOnce, kSlowly };

// `bytes` of memory, not zeroed, mapped from the system when at least
// kLargeBlockSize; raises std::bad_alloc. Freed with the same size.
void* AllocateLarge(std::size_t bytes, TfsLargeFill fill = TfsLargeFill::kAtOnce);
void FreeLarge(void* memory, std::size_t bytes) noexcept;
// Gives the whole pages of [memory + from, memory + to) back to the system
// while the rest of the memory (`bytes` from AllocateLarge) stays: for a
// structure read front to back once, whose front is never read again. The
// contents there are lost; the memory may still be written and freed.
// Does nothing for memory that did not come from the system directly.
void DiscardLarge(void* memory, std::size_t bytes, std::size_t from, std::size_t to) noexcept;

inline char* AllocateLargeBlock(TfsLargeFill fill = TfsLargeFill::kAtOnce) {
  return static_cast<char*>(AllocateLarge(kLargeBlockSize, fill));
}
inline void FreeLargeBlock(char* block) noexcept { FreeLarge(block, kLargeBlockSize); }

// Faults in the whole pages of [memory + from, memory + to) in one call
// instead of one fault per page, for memory filled slowly that is about to
// be used (large memory, or any other this process owns); a hint, without
// effect where it is not offered.
void PrepareLarge(void* memory, std::size_t from, std::size_t to) noexcept;

// For containers that may grow to megabytes.
template <class T>
struct TfsLargeAllocator {
  using value_type = T;
  TfsLargeAllocator() noexcept = default;
  template <class U>
  TfsLargeAllocator(const TfsLargeAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* memory, std::size_t n) noexcept { FreeLarge(memory, n * sizeof(T)); }
  friend bool operator==(const TfsLargeAllocator&, const TfsLargeAllocator&) noexcept { return true; }
};

}  // namespace kx
