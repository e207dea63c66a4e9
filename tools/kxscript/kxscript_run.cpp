#include "tools/kxscript/kxscript_run.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_ipascal.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/lib/fs_iclassesrtti.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/dialogs/message_box.h"
#include "platform/exceptions.h"
#include "tools/kxscript/kxscript_messages.h"

namespace kx::kxscript {
namespace {

constexpr const char* kDoActionDeclaration =
    "function DoAction(action: String; parameters: String): String;";
// How long a stopped script may take to reach its next statement before
// the tool gives up on it (it may be stuck in a native call).
constexpr auto kStopGrace = std::chrono::seconds(2);

void PrintError(const std::string& text) {
  std::fflush(stdout);  // keep what the script printed ahead of the error
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void PrintToStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

bool ReadFile(const std::string& name, std::string& text) {
  try {
    text = ReadScriptFile(name);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Stops the script when the time is up. Destroying it cancels the wait.
class Watchdog {
 public:
  Watchdog(TfsScript& script, const RunOptions& options) : script_(script), options_(options) {
    if (options.timeoutSeconds > 0) thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard guard(lock_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool Fired() const {
    std::lock_guard guard(lock_);
    return fired_;
  }
  std::string Message() const {
    std::ostringstream text;
    text << options_.file << msg::kTimeout << options_.timeoutSeconds << " s";
    return text.str();
  }

 private:
  void Watch() {
    std::unique_lock guard(lock_);
    auto limit = std::chrono::duration<double>(options_.timeoutSeconds);
    if (wake_.wait_for(guard, limit, [this] { return done_; })) return;
    fired_ = true;
    script_.RequestStop();
    if (wake_.wait_for(guard, kStopGrace, [this] { return done_; })) return;
    PrintError(Message());
    std::fflush(nullptr);
    std::_Exit(kExitTimeout);
  }

  TfsScript& script_;
  const RunOptions& options_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

// Parses and compiles; units are looked for next to the script first, then
// in the current directory. On an error reports it and returns false.
// The text is freed once parsed.
bool Compile(TfsScript& script, const std::string& file, std::string text) {
  const TfsCompileOutcome outcome = CompileScript(script, std::move(text), file);
  if (!outcome.ok) PrintError(outcome.Describe(file));
  return outcome.ok;
}

void RunProgram(TfsScript& script, const RunOptions& options) {
  RunOnScriptStack([&] {
    script.RunMain();
    for (const auto& [type, data] : options.events)
      script.CallScriptFunction("EventRaised", Variant::ArrayOf({Variant(type), Variant(data)}));
  });
}

// RunScriptFile on the thread it is called on.
int CompileAndRun(const RunOptions& options) {
  std::string text;
  if (!ReadFile(options.file, text)) {
    PrintError(std::string(msg::kToolName) + ": " + std::string(msg::kCannotOpen) + options.file);
    return kExitCompileError;
  }
  TfsSysFunctions::Register();
  classes_rtti::TFunctions::Register();
  SetMessageSink(PrintToStandardOutput);
  TfsScript script;
  script.RegisterModules();
  // The tool has no host to forward actions to: every action answers ''.
  script.DeclareMethod(kDoActionDeclaration, "", "",
                       [](TObject*, const ClassDesc*, const std::string&, Variant&) {
                         return Variant("");
                       });
  if (!Compile(script, options.file, std::move(text))) return kExitCompileError;
  if (options.checkOnly) return kExitOk;

  Watchdog watchdog(script, options);
  try {
    RunProgram(script, options);
  } catch (const std::exception& error) {
    if (watchdog.Fired() && script.StopRequested()) {
      PrintError(watchdog.Message());
      return kExitTimeout;
    }
    PrintError(options.file + std::string(msg::kRuntimeError) + error.what());
    return kExitRuntimeError;
  }
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace

// Reading, compiling and running all happen on one script thread: the
// compile needs the script stack anyway, and memory the parse frees is then
// free for the compile and the run (a second thread would take it from a
// heap of its own).
int RunScriptFile(const RunOptions& options) {
  int status = kExitOk;
  try {
    RunOnScriptStack([&] { status = CompileAndRun(options); });
  } catch (const std::exception& error) {
    PrintError(std::string(msg::kToolName) + ": " + error.what());
    return kExitRuntimeError;
  }
  return status;
}

}  // namespace kx::kxscript
