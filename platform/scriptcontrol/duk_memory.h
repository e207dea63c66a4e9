// The allocator of a JScript heap: Duktape's allocation functions over
// malloc, counting the bytes a heap holds against its cap. An allocation
// that would pass the cap is refused; Duktape then raises its "alloc
// failed" error inside the script (or, while the heap is being made, the
// heap is not made), which the control reports as "Out of memory".
#pragma once

#include <cstddef>

#include "platform/scriptcontrol/script_control.h"

namespace kx {

struct MemoryBudget {
  std::size_t limit = ScriptControl::kDefaultMemoryLimit;
  std::size_t used = 0;  // bytes the heap holds, headers included
  // An allocation was refused since the flag was last cleared.
  bool refused = false;
};

// The three allocation functions of duk_create_heap; their user pointer is
// the heap's DukHeapState (duk_heap_state.h).
void* DukAlloc(void* udata, std::size_t size);
void* DukRealloc(void* udata, void* block, std::size_t size);
void DukFree(void* udata, void* block);

}  // namespace kx
