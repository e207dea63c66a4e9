#include "platform/scriptcontrol/duk_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/scriptcontrol/duk_heap_state.h"

namespace kx {

namespace {

// Each block carries its size in front of it, so a free or a realloc knows
// how much the heap gives back.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};
constexpr std::size_t kHeader = sizeof(BlockHeader);

MemoryBudget& Budget(void* udata) { return static_cast<DukHeapState*>(udata)->memory; }

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

// Whether `more` bytes fit under the cap; notes the refusal otherwise.
bool Admit(MemoryBudget& budget, std::size_t more) {
  if (more <= budget.limit && budget.used <= budget.limit - more) return true;
  budget.refused = true;
  return false;
}

}  // namespace

void* DukAlloc(void* udata, std::size_t size) {
  MemoryBudget& budget = Budget(udata);
  if (size > budget.limit || !Admit(budget, size + kHeader)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(size + kHeader));
  if (!header) {
    budget.refused = true;
    return nullptr;
  }
  header->size = size;
  budget.used += size + kHeader;
  return header + 1;
}

void* DukRealloc(void* udata, void* block, std::size_t size) {
  if (!block) return DukAlloc(udata, size);
  if (size == 0) {
    DukFree(udata, block);
    return nullptr;
  }
  MemoryBudget& budget = Budget(udata);
  BlockHeader* header = HeaderOf(block);
  const std::size_t old = header->size;
  if (size > old && (size > budget.limit || !Admit(budget, size - old))) return nullptr;
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, size + kHeader));
  if (!moved) {
    budget.refused = true;
    return nullptr;
  }
  moved->size = size;
  budget.used = budget.used - old + size;
  return moved + 1;
}

void DukFree(void* udata, void* block) {
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  Budget(udata).used -= header->size + kHeader;
  std::free(header);
}

}  // namespace kx
