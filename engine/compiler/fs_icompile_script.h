// The one way from a script's text to a compiled program: parse the text
// with the script's language (TfsScript::SyntaxType), compile the tree into
// the script, and report the first error with its place. kxscript, the
// test runners, the benchmarks and the plug-ins all come in here, so every
// host shows an error the same way.
#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/fs_iinterpreter.h"

namespace kx {

// What a compile ended with, taken from the script's error fields.
struct TfsCompileOutcome {
  bool ok = false;
  std::string unitName;  // the unit the error lies in; empty: the main text
  std::string location;  // "line:column"; empty when the error has no place
  std::string text;      // the message

  // The outcome of the last parse or compile of `host` (a TfsScript).
  static TfsCompileOutcome Of(const TfsParserHost& host);

  // "NAME:line:column: text", NAME being the unit or else `mainName`; the
  // parts that are empty are left out with their colon ("3:5: text" for an
  // unnamed main text, "text" for an error without a place).
  std::string Describe(std::string_view mainName = {}) const;
};

// Compiles `text` into `script`, a global scope that usually holds its
// modules and the host's declarations already. `fileName` (may be empty)
// names the main text: its folder is searched for units before the other
// include paths. The script keeps the syntax-tree compiler for its
// late-bound paths and for LoadSyntaxTree. Failures of the grammar, of unit
// files and of the compiler itself are reported like compile errors, in
// the outcome and in the script's error fields; nothing is thrown.
TfsCompileOutcome CompileScript(TfsScript& script, std::string_view text,
                                const std::string& fileName = {});
// As above, for a host that needs the text no more: it is freed once
// parsed, so that it is not held through the compile.
TfsCompileOutcome CompileScript(TfsScript& script, std::string&& text,
                                const std::string& fileName = {});
// A literal text is no string to free.
inline TfsCompileOutcome CompileScript(TfsScript& script, const char* text,
                                       const std::string& fileName = {}) {
  return CompileScript(script, std::string_view(text), fileName);
}

// The text of a script or unit file, read whole. Raises EFOpenError (with
// the platform's message) for anything but a readable regular file, so a
// directory or a device never passes for an empty or endless script.
std::string ReadScriptFile(const std::string& fileName);

}  // namespace kx
