// The body of a script routine call, inline for the designators that call
// routines directly (a call is the hottest path of recursive scripts).
#pragma once

#include <utility>

#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_istatements.h"

namespace kx {

namespace detail {

// Counts one level of script call.
class CallDepthGuard {
 public:
  CallDepthGuard(int& depth, const char* stackLimit) : depth_(depth) {
    // The depth limit, and the thread's own stack where it is shorter than
    // the depth needs: either way a script error, never a crash.
    char here;
    if (++depth_ > kMaxScriptCallDepth || (stackLimit && &here < stackLimit)) [[unlikely]] {
      --depth_;
      ThrowStackOverflow();
    }
  }
  ~CallDepthGuard() { --depth_; }
  CallDepthGuard(const CallDepthGuard&) = delete;
  CallDepthGuard& operator=(const CallDepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace detail

inline Variant TfsProcVariable::Call() {
  detail::CallDepthGuard depth(prog_->CallDepth(), prog_->StackLimit());
  struct Restore {
    TfsProcVariable& proc;
    bool executing;
    ~Restore() {
      proc.prog_->SetExitFlag(false);
      proc.prog_->SetRunning(false);
      proc.executing_ = executing;
    }
  } restore{*this, executing_};
  executing_ = true;
  if (isFunc_) RefItem()->Value() = Variant();
  prog_->SetExitFlag(false);
  prog_->SetRunning(true);
  // The main block of a scope is always a plain statement list.
  prog_->MainBlock().TfsStatement::Perform();
  // The result is moved out: nothing reads Result once the call is over,
  // and the next call starts it afresh.
  return isFunc_ ? std::move(RefItem()->Value()) : Variant::Null();
}

}  // namespace kx
