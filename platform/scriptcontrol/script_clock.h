// ScriptClock: the time budget of one call into a script engine, which the
// engine's interrupt hook asks at intervals whether the script must stop.
//
// Only time spent running script code counts: while a script waits for a
// host object's call the clock stands still, so a slow host call is never
// the reason a script is stopped. Once the budget is spent the clock keeps
// answering "expired" until the outermost call has returned, which is what
// lets the engine unwind through every try/catch/finally of the script
// without running any of them.
#pragma once

#include <chrono>
#include <cstdint>

namespace kx {

class ScriptClock {
 public:
  using Clock = std::chrono::steady_clock;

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
  void Resume();
  void Pause();

  std::int32_t limitMs_ = 0;
  int depth_ = 0;
  bool running_ = false;
  bool expired_ = false;
  Clock::time_point resumedAt_{};
  Clock::duration spent_{};
};

}  // namespace kx
