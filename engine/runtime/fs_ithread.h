// Threads that run scripts. Script calls nest on the native stack, so a
// thread that runs scripts needs room for kMaxScriptCallDepth nested calls
// (fs_iproc.h): RunOnScriptStack gives it that.
#pragma once

#include <cstddef>
#include <functional>

namespace kx {

// Runs `body` on a new thread with a stack of kScriptStackBytes and waits
// for it; an exception that leaves `body` is rethrown here.
void RunOnScriptStack(const std::function<void()>& body);

// The lowest stack address the calling thread may use for script calls:
// its stack's end plus a reserve for native code called from scripts.
// Null when the stack's bounds cannot be found.
const char* ScriptStackLimit();

// A stack reserve kept free below the deepest script call.
inline constexpr std::size_t kStackReserveBytes = std::size_t{256} << 10;

}  // namespace kx
