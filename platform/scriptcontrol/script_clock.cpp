#include "platform/scriptcontrol/script_clock.h"

#include <time.h>

namespace kx {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;

#if defined(CLOCK_MONOTONIC_COARSE)
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC;
#endif

// The monotonic clock as the kernel last stored it: cheap enough for a
// question every few dozen instructions.
std::int64_t Coarse() {
  timespec now{};
  clock_gettime(kCoarseClock, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// One tick of the coarse clock: a reading may lag the true time by up to
// that much, so a start read on it can make a run look a tick longer.
std::int64_t CoarseTick() {
  static const std::int64_t tick = [] {
    timespec resolution{};
    clock_getres(kCoarseClock, &resolution);
    return std::int64_t{resolution.tv_sec} * 1000000000 + resolution.tv_nsec;
  }();
  return tick;
}

}  // namespace

bool ScriptClock::Expired() {
  if (expired_) return true;
  if (!running_ || limitMs_ < 1) return false;
  // A tick more than the limit: never stopped early, at most two ticks late.
  if (Coarse() - startedAt_ - pausedFor_ >= std::int64_t{limitMs_} * kNsPerMs + CoarseTick()) expired_ = true;
  return expired_;
}

void ScriptClock::Start() {
  running_ = true;
  expired_ = false;
  pausedFor_ = 0;
  startedAt_ = limitMs_ >= 1 ? Coarse() : 0;
}

void ScriptClock::Resume() {
  if (running_) return;
  running_ = true;
  if (limitMs_ >= 1) pausedFor_ += Coarse() - pausedAt_;
}

void ScriptClock::Pause() {
  if (!running_) return;
  running_ = false;
  if (limitMs_ >= 1) pausedAt_ = Coarse();
}

ScriptClock::ScriptRun::ScriptRun(ScriptClock& clock) : clock_(clock), wasRunning_(clock.running_) {
  if (clock_.depth_++ == 0) clock_.Start();
  else clock_.Resume();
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
