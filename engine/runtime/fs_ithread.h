// Threads that run scripts. Script calls nest on the native stack, so a
// thread that runs scripts needs room for kMaxScriptCallDepth nested calls
// (fs_iproc.h): RunOnScriptStack gives it that.
#pragma once

#include <functional>

namespace kx {

// Runs `body` on a new thread with a stack of kScriptStackBytes and waits
// for it; an exception that leaves `body` is rethrown here.
void RunOnScriptStack(const std::function<void()>& body);

}  // namespace kx
