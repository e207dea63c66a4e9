#include "engine/compiler/fs_icompile_script.h"

#include <filesystem>

#include "engine/compiler/fs_ilcompiler.h"
#include "engine/front/fs_iilparser.h"
#include "engine/runtime/fs_imessages.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

// Puts the folder of the main text first among the include paths, once.
void SearchNextToFile(TfsScript& script, const std::string& fileName) {
  if (fileName.empty()) return;
  const std::string folder = std::filesystem::path(fileName).parent_path().string();
  if (folder.empty()) return;
  std::vector<std::string>& paths = script.IncludePaths;
  if (!paths.empty() && paths.front() == folder) return;
  paths.insert(paths.begin(), folder);
}

}  // namespace

TfsCompileOutcome TfsCompileOutcome::Of(const TfsParserHost& host) {
  TfsCompileOutcome outcome;
  outcome.ok = host.ErrorText.empty() && host.ErrorLocation.empty();
  if (!outcome.ok) {
    outcome.unitName = host.ErrorUnitName;
    outcome.location = host.ErrorLocation;
    outcome.text = host.ErrorText;
  }
  return outcome;
}

std::string TfsCompileOutcome::Describe(std::string_view mainName) const {
  std::string where(unitName.empty() ? mainName : std::string_view(unitName));
  if (!location.empty()) {
    if (!where.empty()) where += ':';
    where += location;
  }
  if (where.empty()) return text;
  return where + ": " + text;
}

namespace {

// CompileScript's work. `owned`, when given, holds `text` and is emptied
// once the parser has its own copy: nothing reads it during the compile.
TfsCompileOutcome Compile(TfsScript& script, std::string_view text, std::string* owned,
                          const std::string& fileName) {
  script.ErrorText.clear();
  script.ErrorLocation.clear();
  script.ErrorUnitName.clear();
  try {
    SearchNextToFile(script, fileName);
    TfsILParser parser(script);
    parser.LoadGrammar(script.SyntaxType);
    parser.SetDeferral(&RoutineBodyDeferral());
    const bool parsed = parser.BuildSyntaxTree(text);
    if (owned) std::string().swap(*owned);
    if (parsed) {
      CompileSyntaxTree(parser, script);
    } else if (script.ErrorText.empty()) {
      script.ErrorText = runtime::msg::kSyntaxError;  // a failed parse is never a success
    }
  } catch (const std::exception& e) {
    // Grammar and unit-file failures, and faults of the compiler itself,
    // count as errors of the text.
    script.ErrorText = e.what();
    if (script.ErrorText.empty()) script.ErrorText = runtime::msg::kSyntaxError;
  }
  return TfsCompileOutcome::Of(script);
}

}  // namespace

TfsCompileOutcome CompileScript(TfsScript& script, std::string_view text,
                                const std::string& fileName) {
  return Compile(script, text, nullptr, fileName);
}

TfsCompileOutcome CompileScript(TfsScript& script, std::string&& text, const std::string& fileName) {
  std::string owned = std::move(text);
  return Compile(script, owned, &owned, fileName);
}

std::string ReadScriptFile(const std::string& fileName) {
  std::error_code error;
  if (std::filesystem::exists(fileName, error) && !std::filesystem::is_regular_file(fileName, error))
    throw EFOpenError("Cannot open file \"" + fileName + "\". Not a regular file");
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  return file.ReadToEnd();
}

}  // namespace kx
