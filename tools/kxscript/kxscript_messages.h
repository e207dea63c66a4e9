// Every text kxscript itself writes (the scripts' own messages come from
// the engine), in one table.
#pragma once

#include <string_view>

namespace kx::kxscript::msg {

inline constexpr std::string_view kToolName = "kxscript";
inline constexpr std::string_view kCannotOpen = "cannot open ";
// Goes between the file name and the error text, hence a colon at both ends: "a.pas: runtime
// error: ...".
inline constexpr std::string_view kRuntimeError = ": runtime error: ";
// The caller adds the seconds and " s": a limit of 5 gives "a.pas: timeout after 5 s".
inline constexpr std::string_view kTimeout = ": timeout after ";
// Stands in when the parser host has no error text.
inline constexpr std::string_view kSyntaxError = "syntax error";

inline constexpr std::string_view kUsage =
    "usage: kxscript --tree FILE\n"
    "       kxscript [--timeout SECONDS] [--event TYPE DATA]... FILE\n"
    "       kxscript --check FILE\n";

// Printed right after kUsage, so it opens with a blank line. The exit codes at its end must agree
// with the constants in kxscript_run.h and with kExitUsage, which shares 2 with run-time errors.
inline constexpr std::string_view kHelp =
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

}  // namespace kx::kxscript::msg
