#include "platform/scriptcontrol/script_clock.h"

namespace kx {

bool ScriptClock::Expired() {
  if (expired_) return true;
  if (!running_ || limitMs_ < 1) return false;
  Clock::duration total = spent_ + (Clock::now() - resumedAt_);
  if (total >= std::chrono::milliseconds(limitMs_)) expired_ = true;
  return expired_;
}

void ScriptClock::Resume() {
  if (running_) return;
  running_ = true;
  resumedAt_ = Clock::now();
}

void ScriptClock::Pause() {
  if (!running_) return;
  running_ = false;
  spent_ += Clock::now() - resumedAt_;
}

ScriptClock::ScriptRun::ScriptRun(ScriptClock& clock) : clock_(clock), wasRunning_(clock.running_) {
  if (clock_.depth_++ == 0) {
    clock_.spent_ = {};
    clock_.expired_ = false;
  }
  clock_.Resume();
}

ScriptClock::ScriptRun::~ScriptRun() {
  if (--clock_.depth_ == 0) {
    // The budget ends here: no need to read the clock for it.
    clock_.running_ = false;
  } else if (!wasRunning_) {
    clock_.Pause();
  }
}

ScriptClock::HostCall::HostCall(ScriptClock& clock) : clock_(clock), wasRunning_(clock.running_) {
  clock_.Pause();
}

ScriptClock::HostCall::~HostCall() {
  if (wasRunning_) clock_.Resume();
}

}  // namespace kx
