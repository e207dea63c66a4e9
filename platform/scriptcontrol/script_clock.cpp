#include "platform/scriptcontrol/script_clock.h"

#include <time.h>

namespace kx {

namespace {

constexpr std::int64_t kNsPerMs = 1000000;

std::int64_t Read(clockid_t id) {
  timespec now{};
  clock_gettime(id, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

#if defined(CLOCK_MONOTONIC_COARSE)
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t kCoarseClock = CLOCK_MONOTONIC;
#endif

// The exact monotonic clock.
std::int64_t Now() { return Read(CLOCK_MONOTONIC); }
// A clock of the same rate, updated once a tick: only its differences are
// used.
std::int64_t Coarse() { return Read(kCoarseClock); }

}  // namespace

bool ScriptClock::Expired() {
  if (expired_) return true;
  if (!running_ || limitMs_ < 1) return false;
  if (phase_ == Phase::kEntry) {
    phase_ = Phase::kWaiting;
    return false;
  }
  const std::int64_t now = Now();
  if (phase_ == Phase::kWaiting) {
    phase_ = Phase::kTiming;
    startedAt_ = now;
    return false;
  }
  if (now - startedAt_ - pausedFor_ >= std::int64_t{limitMs_} * kNsPerMs) expired_ = true;
  return expired_;
}

void ScriptClock::Start() {
  running_ = true;
  expired_ = false;
  phase_ = Phase::kEntry;
  pausedFor_ = 0;
}

void ScriptClock::Resume() {
  if (running_) return;
  running_ = true;
  if (phase_ == Phase::kTiming) pausedFor_ += Coarse() - pausedAt_;
}

void ScriptClock::Pause() {
  if (!running_) return;
  running_ = false;
  if (phase_ == Phase::kTiming) pausedAt_ = Coarse();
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
