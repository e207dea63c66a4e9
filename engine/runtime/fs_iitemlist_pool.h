// The block pool behind TfsObject's new and delete.
//
// Blocks come in size classes of 16 bytes up to kMaxPooledSize; larger
// objects go to the general allocator. Each thread keeps a free list per
// class and cuts new blocks from slabs of its own, so the common path
// takes no lock. A block may be freed on another thread than the one that
// made it; it then joins that thread's lists. When a thread ends, its
// free blocks and the rest of its slab go to a shared depot, from which
// other threads take before they ask for new memory, so threads that come
// and go (one per host event) do not make the pool grow.
//
// Slabs are never returned to the system: the pool's size is the largest
// number of engine objects that were alive at once.
//
// Under AddressSanitizer every block comes from the general allocator, so
// that uses after free are still caught.
#pragma once

#include <cstddef>

namespace kx::fs_pool {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kMaxPooledSize = 512;

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

}  // namespace kx::fs_pool
