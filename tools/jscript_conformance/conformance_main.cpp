// kx_jscript_conformance [OPTIONS] FOLDER: runs the public JScript
// conformance files in FOLDER (lang.js, api.js, regexp.js, cc.js; they are
// not part of this project) through our script control, as the script-host
// plug-in runs a user's script: one control per file, the test host's
// helpers added as host objects, then the whole file as one AddCode.
// Counts every check reached and passed; the check sites after the point
// where a file stopped count as not reached. See tools/README.md.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scriptcontrol/script_control.h"
#include "platform/text/codepage.h"
#include "tools/jscript_conformance/host_helpers.h"
#include "tools/jscript_conformance/source_sites.h"

namespace {

using kx::conformance::Statement;
using kx::conformance::Tally;

struct Options {
  std::string folder;
  std::vector<std::string> files;
  bool statements = false;  // one AddCode per top-level statement
  bool verbose = false;
  int invokeVersion = 0;
};

// Where a run (or one statement of it) stopped.
struct Stop {
  int line = 0;  // in the file
  std::int32_t number = 0;
  std::string description;
  bool compile = false;
};

struct FileResult {
  std::string name;
  Tally tally;
  int notReached = 0;
  std::vector<Stop> stops;
  bool direct = false;
  bool missing = false;
};

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// Adds `code` (starting at file line `firstLine`); on failure notes where
// it stopped and returns false.
bool RunCode(kx::ScriptControl& control, const std::string& code, int firstLine, Stop& stop) {
  try {
    control.AddCode(kx::Utf8ToWide(code));
    return true;
  } catch (const kx::EScriptControlError& e) {
    const kx::ScriptError& error = control.Error();
    stop.number = error.Number();
    stop.description = error.Number() != 0 ? kx::WideToUtf8(error.Description()) : e.what();
    stop.compile = kx::WideToUtf8(error.Source()).find("compilation") != std::string::npos;
    stop.line = error.Line() > 0 ? firstLine + error.Line() - 1 : firstLine;
    control.Error().Clear();
    return false;
  }
}

FileResult RunFile(const Options& options, const std::string& name) {
  FileResult result;
  result.name = name;
  bool found = false;
  const std::string text = ReadFile(options.folder + "/" + name, found);
  if (!found) {
    result.missing = true;
    return result;
  }
  const std::vector<int> sites = kx::conformance::CheckSiteLines(text);
  kx::ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(120000);
  kx::conformance::Host host(result.tally, {options.invokeVersion, sizeof(void*) == 8, options.verbose, name});
  result.direct = host.Install(control);
  if (!options.statements) {
    Stop stop;
    if (!RunCode(control, text, 1, stop)) {
      result.stops.push_back(stop);
      // Nothing ran when the file did not compile.
      result.notReached = stop.compile ? static_cast<int>(sites.size())
                                       : kx::conformance::SitesBetween(sites, stop.line, LineCount(text));
    }
    return result;
  }
  const std::vector<Statement> statements = kx::conformance::TopLevelStatements(text);
  // A whole file declares its functions and variables before any of its
  // code runs: so do the statements taken one by one.
  Stop ignored;
  for (const Statement& statement : statements)
    if (kx::conformance::IsFunctionDeclaration(statement.text)) RunCode(control, statement.text, statement.firstLine, ignored);
  const std::string declarations = kx::conformance::VariableDeclarations(statements);
  if (!declarations.empty()) RunCode(control, declarations, 1, ignored);
  for (const Statement& statement : statements) {
    result.tally.runningStatementLine = statement.firstLine;
    const int lastLine = statement.firstLine + LineCount(statement.text) - 1;
    Stop stop;
    if (RunCode(control, statement.text, statement.firstLine, stop)) continue;
    result.stops.push_back(stop);
    const bool inside = stop.line >= statement.firstLine && stop.line <= lastLine;
    result.notReached += kx::conformance::SitesBetween(sites, stop.compile || !inside ? statement.firstLine : stop.line,
                                                       lastLine);
  }
  return result;
}

// The category of a failed check: the leading words of its message, up
// to the first value it shows (after '=', ':', '(', ',', a quote or a
// digit), at most three words.
std::string Category(const std::string& message) {
  std::string out;
  int words = 0;
  bool inWord = false;
  for (char c : message) {
    if (std::string_view("=:(,\"'[").find(c) != std::string_view::npos || (c >= '0' && c <= '9')) break;
    if (c == ' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      if (++words > 3) break;
    }
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "(value first)" : out;
}

double Rate(int passed, int all) { return all ? 100.0 * passed / all : 0.0; }

void PrintFile(const FileResult& r, bool verbose) {
  if (r.missing) {
    std::cout << r.name << ": missing\n";
    return;
  }
  const Tally& t = r.tally;
  const int all = t.passed + t.failed + r.notReached;
  std::printf("%s: %d passed, %d failed, %d not reached, pass rate %.1f%% (%d of %d)%s%s\n", r.name.c_str(), t.passed,
              t.failed, r.notReached, Rate(t.passed, all), t.passed, all,
              t.reportSuccessCalls == 1 ? "" : ", reportSuccess not called once", r.direct ? "" : ", helpers bridged");
  std::size_t stopsShown = 0;
  for (const Stop& s : r.stops) {
    if (!verbose && ++stopsShown > 8) {
      std::cout << "  ... " << r.stops.size() - 8 << " more stops (--verbose)\n";
      break;
    }
    std::printf("  stopped at line %d: %s error %d: %s\n", s.line, s.compile ? "compilation" : "run-time", s.number,
                s.description.c_str());
  }
  std::map<std::string, int> categories;
  for (const auto& f : t.failures) ++categories[Category(f.message)];
  std::vector<std::pair<std::string, int>> sorted(categories.begin(), categories.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (!sorted.empty()) std::cout << "  failed checks by the leading words of their message:\n";
  std::size_t shown = 0;
  for (const auto& [category, count] : sorted) {
    if (!verbose && ++shown > 20) {
      std::cout << "    ... " << sorted.size() - 20 << " more (--verbose)\n";
      break;
    }
    std::printf("    %4d  %s\n", count, category.c_str());
  }
  std::map<std::string, int> shapes;
  for (const std::string& s : t.shapeViolations) ++shapes[s];
  for (const auto& [shape, count] : shapes) std::printf("  host call shape: %s (%d times)\n", shape.c_str(), count);
  if (verbose) {
    for (const auto& f : t.failures) {
      if (f.statementLine) std::printf("  failed (statement at line %d): %s\n", f.statementLine, f.message.c_str());
      else std::printf("  failed: %s\n", f.message.c_str());
    }
  }
}

int Usage() {
  std::cerr << "usage: kx_jscript_conformance [--statements] [--verbose] [--invoke-version 0|2] [--file NAME]... FOLDER\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--statements") options.statements = true;
    else if (arg == "--verbose" || arg == "-v") options.verbose = true;
    else if (arg == "--invoke-version" && i + 1 < argc) options.invokeVersion = std::atoi(argv[++i]);
    else if (arg == "--file" && i + 1 < argc) options.files.push_back(argv[++i]);
    else if (!arg.starts_with("-") && options.folder.empty()) options.folder = arg;
    else return Usage();
  }
  if (options.folder.empty() || (options.invokeVersion != 0 && options.invokeVersion != 2)) return Usage();
  if (options.files.empty()) options.files = {"lang.js", "api.js", "regexp.js", "cc.js"};
  int passed = 0, all = 0;
  for (const std::string& name : options.files) {
    FileResult r = RunFile(options, name);
    PrintFile(r, options.verbose);
    if (name == "cc.js") continue;  // counted apart: the target is about the other three
    passed += r.tally.passed;
    all += r.tally.passed + r.tally.failed + r.notReached;
  }
  std::printf("total (without cc.js): %d of %d checks passed, %.1f%% (%s, invoke version %d)\n", passed, all,
              Rate(passed, all), options.statements ? "statement by statement" : "whole files",
              options.invokeVersion);
  return 0;
}
