#include "platform/scriptcontrol/duk_heap_state.h"

namespace kx {

DukHeapState& HeapState(duk_context* ctx) {
  duk_memory_functions funcs;
  duk_get_memory_functions(ctx, &funcs);
  return *static_cast<DukHeapState*>(funcs.udata);
}

void ThrowDukFatal(void*, const char* message) { throw DukFatal{message ? message : ""}; }

}  // namespace kx

// The engine's interrupt hook (DUK_USE_EXEC_TIMEOUT_CHECK in our copy of
// duk_config.h); `udata` is the heap's user pointer.
extern "C" duk_bool_t kx_duk_exec_timeout_check(void* udata) {
  auto* state = static_cast<kx::DukHeapState*>(udata);
  return state != nullptr && state->clock.Expired() ? 1 : 0;
}
