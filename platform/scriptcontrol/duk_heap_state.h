// DukHeapState: what the native functions of one JScript heap share. The
// heap carries it as its user pointer, so a native function finds it from
// its context alone, and so does the interrupt hook that asks the clock.
#pragma once

#include <cstdint>

#include "duktape.h"
#include "platform/scriptcontrol/script_clock.h"

namespace kx {

struct DukHeapState {
  ScriptClock clock;
  // Line of the last thrown value that is no Error (Errors carry their
  // own); 0 when unknown.
  std::int32_t thrownLine = 0;
};

DukHeapState& HeapState(duk_context* ctx);

}  // namespace kx
