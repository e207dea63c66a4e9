// kxscript FILE: parse, compile and run a PascalScript file with every
// registered module, then deliver the events given on the command line.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kx::kxscript {

struct RunOptions {
  std::string file;
  // (type, data) pairs handed to the script's EventRaised in order.
  std::vector<std::pair<std::string, std::string>> events;
  double timeoutSeconds = 0;  // 0: no limit
  bool checkOnly = false;      // parse and compile, run nothing
};

// Exit codes of the run mode.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCompileError = 1;  // also an unreadable file
inline constexpr int kExitRuntimeError = 2;
inline constexpr int kExitTimeout = 3;

// ShowMessage prints to standard output; errors go to standard error:
//   FILE:LINE:COL: MESSAGE          syntax or compile error (the unit's name
//                                   for an error inside a used unit)
//   FILE: runtime error: MESSAGE    an uncaught run-time error
//   FILE: timeout after N s         the script ran longer than allowed
int RunScriptFile(const RunOptions& options);

}  // namespace kx::kxscript
