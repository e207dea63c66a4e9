// Runs a script with every registered module, as kxscript does, and
// collects what ShowMessage showed, one line per message.
#pragma once

#include <functional>
#include <string>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/dialogs/message_box.h"
#include "platform/exceptions.h"

namespace kx::testing {

struct StdlibRun {
  std::string compileError;  // "LINE:COL: MESSAGE"
  std::string output;        // the messages shown, each followed by "\n"
  std::string runError;      // an uncaught run-time error's message
  std::string runErrorClass;
};

// Restores the previous message sink when the run ends.
class CaptureMessages {
 public:
  explicit CaptureMessages(std::string& out)
      : previous_(SetMessageSink([&out](std::string_view text) {
          out.append(text);
          out += '\n';
        })) {}
  ~CaptureMessages() { SetMessageSink(previous_); }
  CaptureMessages(const CaptureMessages&) = delete;
  CaptureMessages& operator=(const CaptureMessages&) = delete;

 private:
  MessageSink previous_;
};

// `afterRun` is called once the main block has run, while the script
// object still lives.
inline StdlibRun RunWithStdlib(const std::string& text,
                               const std::function<void()>& afterRun = {}) {
  TfsSysFunctions::Register();
  StdlibRun r;
  TfsScript script;
  script.RegisterModules();
  const TfsCompileOutcome compiled = CompileScript(script, text);
  if (!compiled.ok) {
    r.compileError = compiled.Describe();
    return r;
  }
  CaptureMessages capture(r.output);
  try {
    RunOnScriptStack([&] { script.RunMain(); });
  } catch (const Exception& e) {
    r.runError = e.what();
    r.runErrorClass = e.ClassName();
  }
  if (afterRun) afterRun();
  return r;
}

// The text ShowMessage gives for one expression, or the error it raised
// as "ClassName: message". `v` is a Variant variable holding `setup`, for
// arguments that the compiler would reject as constants.
inline std::string Show(const std::string& expression, const std::string& setup = "Null") {
  StdlibRun r = RunWithStdlib("var v: Variant; begin v := " + setup + "; ShowMessage(" +
                              expression + ") end.");
  if (!r.compileError.empty()) return "compile: " + r.compileError;
  if (!r.runError.empty()) return r.runErrorClass + ": " + r.runError;
  if (!r.output.empty() && r.output.back() == '\n') r.output.pop_back();
  return r.output;
}

}  // namespace kx::testing
