#include "engine/front/fs_largeblock.h"

#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kx {

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLargeBlockSize) return ::operator new(bytes);
  void* memory = ::operator new(bytes, std::align_val_t{kLargeBlockSize});
#ifdef MADV_HUGEPAGE
  (void)madvise(memory, bytes, MADV_HUGEPAGE);  // a hint; refused is fine
#endif
  return memory;
}

void FreeLarge(void* memory, std::size_t bytes) noexcept {
  if (bytes < kLargeBlockSize) {
    ::operator delete(memory);
  } else {
    ::operator delete(memory, std::align_val_t{kLargeBlockSize});
  }
}

}  // namespace kx
