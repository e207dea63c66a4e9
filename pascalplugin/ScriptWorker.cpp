#include "pascalplugin/ScriptWorker.h"

#include "engine/compiler/fs_icompile_script.h"
#include "engine/runtime/fs_ithread.h"
#include "pascalplugin/Failures.h"
#include "pascalplugin/morvaneMessages.h"

namespace kx::morvane {

TScriptWorker::TScriptWorker(TfsScript* script, std::string text, std::string fileName,
                             std::string failure)
    : script_(script),
      text_(std::move(text)),
      fileName_(std::move(fileName)),
      failure_(std::move(failure)) {
  thread_ = std::thread([this] { Run(); });
}

TScriptWorker::~TScriptWorker() { Finish(std::chrono::seconds(0)); }

void TScriptWorker::Post(std::string type, std::string data) {
  {
    std::lock_guard guard(lock_);
    if (finishing_) return;
    queue_.emplace_back(std::move(type), std::move(data));
  }
  changed_.notify_one();
}

void TScriptWorker::Finish(std::chrono::duration<double> limit) {
  if (!thread_.joinable()) return;
  std::unique_lock guard(lock_);
  finishing_ = true;
  changed_.notify_one();
  if (!changed_.wait_for(guard, limit, [this] { return done_; })) {
    // Out of time: what is still queued is dropped, and a running script
    // ends at its next statement.
    queue_.clear();
    if (script_) script_->RequestStop();
  }
  guard.unlock();
  // A script inside a native call (a host call, a long sort) cannot be
  // interrupted; the library must not be unloaded under it, so this waits.
  thread_.join();
}

void TScriptWorker::Run() {
  // The thread's entry: whatever fails is shown here and goes no further.
  Guarded(msg::kScriptThreadError, [this] {
    RunOnScriptStack([this] {
      const bool compiled = RunMainBlock();
      for (Event event; NextEvent(event);) Deliver(event, compiled);
    });
  });
  std::lock_guard guard(lock_);
  done_ = true;
  changed_.notify_all();
}

bool TScriptWorker::RunMainBlock() {
  bool compiled = false;
  Guarded(msg::kScriptThreadError, [&] {
    if (!script_) {
      ShowFailure(msg::kScriptThreadError, failure_);
      return;
    }
    const TfsCompileOutcome outcome = CompileScript(*script_, text_, fileName_);
    text_.clear();
    if (!outcome.ok) {
      // A half-built program is never run.
      ShowFailure(msg::kScriptThreadError, outcome.Describe(fileName_));
      return;
    }
    compiled = true;
    try {
      script_->RunMain();
    } catch (const EScriptStopped&) {
      // Stopped by BeforeUnload: no failure of the script's.
    }
  });
  return compiled;
}

void TScriptWorker::Deliver(const Event& event, bool compiled) {
  Guarded(msg::kEventThreadError, [&] {
    if (!compiled) {
      ShowFailure(msg::kEventThreadError, "");
      return;
    }
    try {
      script_->CallScriptFunction(msg::kEventFunction,
                                  Variant::ArrayOf({Variant(event.first), Variant(event.second)}));
    } catch (const EScriptStopped&) {
    }
  });
}

bool TScriptWorker::NextEvent(Event& event) {
  std::unique_lock guard(lock_);
  changed_.wait(guard, [this] { return !queue_.empty() || finishing_; });
  if (queue_.empty() || (script_ && script_->StopRequested())) return false;
  event = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

}  // namespace kx::morvane
