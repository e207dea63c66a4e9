// The test host of the conformance files: the global helpers they call
// (ok, getVT, testObj, ...), each a host object added to the script
// control, and the tally of the checks they make.
#pragma once

#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/scriptcontrol/script_control.h"

namespace kx::conformance {

struct FailedCheck {
  std::string message;
  int statementLine = 0;  // first line of the running top-level statement; 0 in whole-file runs
};

// What the helpers saw during one file's run.
struct Tally {
  int passed = 0;
  int failed = 0;
  int reportSuccessCalls = 0;
  std::vector<FailedCheck> failures;
  // Calls the host did not expect (a non-Boolean condition, a name asked
  // of testObj that the files never use, ...): counted apart from checks.
  std::vector<std::string> shapeViolations;
  int runningStatementLine = 0;
};

struct HostOptions {
  int invokeVersion = 0;
  bool is64Bit = sizeof(void*) == 8;
  bool verbose = false;     // print trace() messages
  std::string fileName;     // prefix of printed messages
};

// Adds every helper to `control` as a host object, plus the named item
// `test` whose members are the helpers too, then runs a short set-up code:
// the values that no host object can stand for (invokeVersion, isWin64,
// nullDisp) become script globals, and when the engine cannot call a host
// object directly the helper names are bound to the members of `test`.
// Returns whether the helpers are called directly.
class Host {
 public:
  Host(Tally& tally, HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool Install(ScriptControl& control);

 private:
  Tally& tally_;
  HostOptions options_;
  std::vector<ComPtr<IDispatch>> keep_;
};

}  // namespace kx::conformance
