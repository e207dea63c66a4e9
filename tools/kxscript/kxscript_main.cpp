// kxscript: command-line front of the script engine.
//   kxscript --tree FILE                  print FILE's syntax tree (PascalScript)
//   kxscript [--timeout SECONDS] [--event TYPE DATA]... FILE
//                                         run FILE (see kxscript_run.h)
//   kxscript --check FILE                 parse and compile FILE only
//   kxscript --help                       usage on standard output
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/kxscript/kxscript_messages.h"
#include "tools/kxscript/kxscript_run.h"
#include "tools/kxscript/kxscript_tree.h"

namespace {

constexpr int kExitUsage = 2;

// False on anything that is not the run mode's option syntax.
bool ParseRunOptions(int argc, char** argv, kx::kxscript::RunOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      options.checkOnly = true;
    } else if (arg == "--event" && i + 2 < argc) {
      options.events.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (arg == "--timeout" && i + 1 < argc) {
      char* end = nullptr;
      options.timeoutSeconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(options.timeoutSeconds > 0)) return false;
    } else if (arg.starts_with("--") || !options.file.empty()) {
      return false;
    } else {
      options.file = arg;
    }
  }
  return !options.file.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kx::kxscript::msg::kUsage << kx::kxscript::msg::kHelp;
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--tree") == 0) {
    std::ios::sync_with_stdio(false);
    return kx::kxscript::PrintSyntaxTree(argv[2], std::cout, std::cerr);
  }
  kx::kxscript::RunOptions options;
  if (!ParseRunOptions(argc, argv, options)) {
    std::cerr << kx::kxscript::msg::kUsage;
    return kExitUsage;
  }
  return kx::kxscript::RunScriptFile(options);
}
