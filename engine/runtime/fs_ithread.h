// Threads that run scripts. Script calls nest on the native stack, so a
// thread that runs scripts needs room for kMaxScriptCallDepth nested calls
// (fs_iproc.h): RunOnScriptStack gives it that.
#pragma once

#include <cstddef>
#include <functional>

namespace kx {

class TfsScript;

// Runs `body` on a new thread with a stack of kScriptStackBytes and waits
// for it; an exception that leaves `body` is rethrown here. On a thread
// whose stack is that large already, `body` simply runs.
void RunOnScriptStack(const std::function<void()>& body);

// The lowest stack address the calling thread may use for script calls:
// its stack's end plus a reserve for native code called from scripts.
// Null when the stack's bounds cannot be found.
const char* ScriptStackLimit();

// A stack reserve kept free below the deepest script call.
inline constexpr std::size_t kStackReserveBytes = std::size_t{256} << 10;

// Arms the script's stack limit with the calling thread's bounds for the
// script code that runs while it lives (the main block, a called function,
// the constants and bounds a compile evaluates), and puts back what an
// outer entry armed.
class TfsStackLimitScope {
 public:
  explicit TfsStackLimitScope(TfsScript& script);
  ~TfsStackLimitScope();
  TfsStackLimitScope(const TfsStackLimitScope&) = delete;
  TfsStackLimitScope& operator=(const TfsStackLimitScope&) = delete;

 private:
  const char*& limit_;
  const char* saved_;
};

}  // namespace kx
