// ScriptClock: the time budget of one call into a script engine, which the
// engine's interrupt hook asks at intervals whether the script must stop.
//
// Only time spent running script code counts: while a script waits for a
// host object's call the clock stands still, so a slow host call is never
// the reason a script is stopped. Once the budget is spent the clock keeps
// answering "expired" until the outermost call has returned, which is what
// lets the engine unwind through every try/catch/finally of the script
// without running any of them.
//
// The engine asks every few dozen bytecode instructions (the interrupt
// interval of our Duktape build), so the question must be cheap: it reads
// the system's coarse monotonic clock, a few nanoseconds from memory that
// the kernel updates every tick (a few ms). A stop therefore comes at most
// a tick plus one interval after the budget is spent. The budget counts
// from the run's entry.
#pragma once

#include <cstdint>

namespace kx {

class ScriptClock {
 public:
  // Limit in milliseconds; below 1 means no limit.
  void SetLimit(std::int32_t ms) { limitMs_ = ms; }
  std::int32_t Limit() const { return limitMs_; }

  // The hook's question; true from the moment the budget is spent until the
  // next outermost ScriptRun starts.
  bool Expired();
  // Whether the last (or current) outermost run was stopped.
  bool TimedOut() const { return expired_; }

  // Held while script code may run (AddCode, Run). The outermost one
  // starts a fresh budget; nested ones (a host call that runs the script
  // again) share it.
  class ScriptRun {
   public:
    explicit ScriptRun(ScriptClock& clock);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

   private:
    ScriptClock& clock_;
    bool wasRunning_;
  };

  // Held while a host object's call runs: the clock stands still.
  class HostCall {
   public:
    explicit HostCall(ScriptClock& clock);
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

   private:
    ScriptClock& clock_;
    bool wasRunning_;
  };

 private:
  void Start();
  void Resume();
  void Pause();

  std::int32_t limitMs_ = 0;
  int depth_ = 0;
  bool running_ = false;
  bool expired_ = false;
  // Nanoseconds of the coarse monotonic clock.
  std::int64_t startedAt_ = 0;  // when the outermost run started
  std::int64_t pausedAt_ = 0;   // when the current pause began
  std::int64_t pausedFor_ = 0;  // the pauses of this run together
};

}  // namespace kx
