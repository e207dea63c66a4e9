#include "engine/runtime/fs_iitemlist_pool.h"

#include <mutex>
#include <new>

#include "engine/front/fs_largeblock.h"
#include "engine/runtime/fs_iobject.h"

#if defined(__SANITIZE_ADDRESS__)
#define KX_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_POOL_DISABLED 1
#endif
#endif

namespace kx {

void* TfsObject::operator new(std::size_t size) { return fs_pool::Allocate(size); }

void TfsObject::operator delete(void* block, std::size_t size) noexcept {
  fs_pool::Free(block, size);
}

namespace fs_pool {

#ifdef KX_POOL_DISABLED

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kClasses = kMaxPooledSize / kGranule;
// A thread's slabs double from kFirstSlab up to a large block: a script
// of thousands of lines then costs a few page faults, not one per 4 KiB,
// while a thread that makes a few objects takes a small slab only.
constexpr std::size_t kFirstSlab = 64 * 1024;
constexpr std::size_t kSlabStep = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
  // In the depot, a list handed over whole stays a chain of its own: its
  // first block links the next chain (every block has room for two words).
  FreeBlock* nextChain;
};
static_assert(sizeof(FreeBlock) <= kGranule);

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
std::size_t SizeOfClass(std::size_t c) { return (c + 1) * kGranule; }

// A thread's lists and slab. Trivially destructible, so that it can still
// be used (through the depot) by frees that come after the thread's
// flusher ran.
struct ThreadCache {
  FreeBlock* lists[kClasses];
  char* next;  // the unused part of the current slab: [next, end) ready,
  char* end;   // [end, slabEnd) still to be faulted in (see Extend)
  char* slabEnd;
  std::size_t nextSlab;  // the size of the thread's next slab; 0: kFirstSlab
  bool started;  // the flusher is registered
  bool flushed;  // the thread is ending: go to the depot
};

thread_local ThreadCache tCache{};

// What threads leave behind when they end, and the slabs ever made (kept
// linked, so that the memory stays reachable for leak checkers).
class Depot {
 public:
  static Depot& Get() {
    // Never destroyed: threads may end after static destruction began.
    static Depot* depot = new Depot;
    return *depot;
  }

  void* Allocate(std::size_t c) {
    std::lock_guard<std::mutex> guard(lock_);
    if (FreeBlock* b = lists_[c]) {
      if (b->next != nullptr) {
        b->next->nextChain = b->nextChain;
        lists_[c] = b->next;
      } else {
        lists_[c] = b->nextChain;
      }
      return b;
    }
    return ::operator new(SizeOfClass(c), std::align_val_t{kGranule});
  }

  void Free(void* block, std::size_t c) {
    std::lock_guard<std::mutex> guard(lock_);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = nullptr;
    b->nextChain = lists_[c];
    lists_[c] = b;
  }

  // Refills a thread's list of class c: the depot's whole list when it
  // has one, else a slab (a spare one first) for the thread to cut.
  void Refill(ThreadCache& cache, std::size_t c) {
    std::lock_guard<std::mutex> guard(lock_);
    if (FreeBlock* chain = lists_[c]) {
      cache.lists[c] = chain;
      lists_[c] = chain->nextChain;
      return;
    }
    if (spares_) {
      Spare* spare = spares_;
      spares_ = spare->next;
      cache.next = spare->begin;
      cache.end = cache.slabEnd = spare->end;
      return;
    }
    const std::size_t size = cache.nextSlab ? cache.nextSlab : kFirstSlab;
    cache.nextSlab = size < kLargeBlockSize ? size * 2 : kLargeBlockSize;
    const bool large = size == kLargeBlockSize;
    auto* slab = large ? AllocateLargeBlock(TfsLargeFill::kSlowly)
                       : static_cast<char*>(::operator new(size, std::align_val_t{kGranule}));
    cache.next = slab + kGranule;
    cache.slabEnd = slab + size;
    cache.end = large ? slab : cache.slabEnd;
    if (large) Extend(cache);
    // The first granule links the slabs.
    *reinterpret_cast<char**>(slab) = slabs_;
    slabs_ = slab;
  }

  // A large slab is faulted in a step at a time as it is used: its pages
  // count only once objects need them, and each step costs one call
  // instead of a fault per page.
  static void Extend(ThreadCache& cache) {
    const std::size_t left = static_cast<std::size_t>(cache.slabEnd - cache.end);
    const std::size_t step = left < kSlabStep ? left : kSlabStep;
    PrepareLarge(cache.end, 0, step);
    cache.end += step;
  }

  // Takes over what an ending thread holds: each of its lists as one
  // chain, without walking it (a thread that freed a big program's objects
  // holds hundreds of thousands of blocks).
  void Flush(ThreadCache& cache) {
    std::lock_guard<std::mutex> guard(lock_);
    cache.end = cache.slabEnd;
    for (std::size_t c = 0; c < kClasses; ++c) {
      if (FreeBlock* chain = cache.lists[c]) {
        chain->nextChain = lists_[c];
        lists_[c] = chain;
        cache.lists[c] = nullptr;
      }
    }
    if (static_cast<std::size_t>(cache.end - cache.next) >= 2 * kGranule) {
      spares_ = new (cache.next) Spare{cache.next, cache.end, spares_};
    }
    cache.next = cache.end = cache.slabEnd = nullptr;
  }

 private:
  struct Spare {
    char* begin;
    char* end;
    Spare* next;  // kept in the spare's own first bytes
  };

  std::mutex lock_;
  FreeBlock* lists_[kClasses] = {};  // chains of free blocks, per size class
  Spare* spares_ = nullptr;
  char* slabs_ = nullptr;
};

static_assert(sizeof(void*) * 3 <= 2 * kGranule, "a spare's header fits in its smallest size");

// Hands the thread's blocks to the depot when the thread ends.
struct Flusher {
  ~Flusher() {
    Depot::Get().Flush(tCache);
    tCache.flushed = true;
  }
};

void Start() {
  thread_local Flusher flusher;
  (void)flusher;
  tCache.started = true;
}

// Kept out of line, so that the common paths of Allocate (a free block, or
// the next piece of the slab) stay a few instructions.
[[gnu::noinline]] void* AllocateSlow(std::size_t c) {
  ThreadCache& cache = tCache;
  if (cache.flushed) return Depot::Get().Allocate(c);
  if (!cache.started) Start();
  const std::size_t size = SizeOfClass(c);
  for (;;) {
    if (FreeBlock* b = cache.lists[c]) {
      cache.lists[c] = b->next;
      return b;
    }
    if (static_cast<std::size_t>(cache.end - cache.next) >= size) {
      void* block = cache.next;
      cache.next += size;
      return block;
    }
    if (cache.end < cache.slabEnd) {
      Depot::Extend(cache);
      continue;
    }
    // What is left of the slab (too small for this size) goes to the lists
    // of the sizes it fits; then the depot gives blocks, a spare piece of
    // slab (which may be small too: the loop comes back here) or a slab.
    while (static_cast<std::size_t>(cache.end - cache.next) >= kGranule) {
      const std::size_t rest = static_cast<std::size_t>(cache.end - cache.next);
      const std::size_t fit = ClassOf(rest < kMaxPooledSize ? rest - kGranule + 1 : kMaxPooledSize);
      auto* b = reinterpret_cast<FreeBlock*>(cache.next);
      b->next = cache.lists[fit];
      cache.lists[fit] = b;
      cache.next += SizeOfClass(fit);
    }
    Depot::Get().Refill(cache, c);
  }
}

}  // namespace

void* Allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooledSize) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  ThreadCache& cache = tCache;
  if (FreeBlock* b = cache.lists[c]) {
    cache.lists[c] = b->next;
    return b;
  }
  // An ending thread has no slab (next == end), so it goes the slow way.
  const std::size_t bytes = SizeOfClass(c);
  if (static_cast<std::size_t>(cache.end - cache.next) >= bytes) {
    void* block = cache.next;
    cache.next += bytes;
    return block;
  }
  return AllocateSlow(c);
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0 || size > kMaxPooledSize) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  ThreadCache& cache = tCache;
  if (cache.flushed) {
    Depot::Get().Free(block, c);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = cache.lists[c];
  cache.lists[c] = b;
}

#endif

}  // namespace fs_pool
}  // namespace kx
