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

#include "tools/kxscript/kxscript_run.h"
#include "tools/kxscript/kxscript_tree.h"

namespace {

constexpr const char* kUsage =
    "usage: kxscript --tree FILE\n"
    "       kxscript [--timeout SECONDS] [--event TYPE DATA]... FILE\n"
    "       kxscript --check FILE\n";
constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "\n"
    "Parses, compiles and runs a PascalScript file with the engine's standard\n"
    "library; ShowMessage writes a line to standard output, errors go to\n"
    "standard error.\n"
    "\n"
    "Options:\n"
    "  --tree FILE          print FILE's syntax tree as XML and stop\n"
    "  --check FILE         parse and compile FILE, run nothing\n"
    "  --event TYPE DATA    after the main block, call the script's function\n"
    "                       EventRaised(TYPE, DATA) (repeatable, in order)\n"
    "  --timeout SECONDS    stop a script that runs longer than SECONDS\n"
    "  -h, --help           show this help\n"
    "\n"
    "Units named in a uses clause are found beside FILE, then in the current\n"
    "folder.\n"
    "\n"
    "Exit status: 0 success, 1 syntax or compile error or unreadable file,\n"
    "2 run-time error or bad usage, 3 timeout.\n";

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
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--tree") == 0) {
    std::ios::sync_with_stdio(false);
    return kx::kxscript::PrintSyntaxTree(argv[2], std::cout, std::cerr);
  }
  kx::kxscript::RunOptions options;
  if (!ParseRunOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  return kx::kxscript::RunScriptFile(options);
}
