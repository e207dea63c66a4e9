// Whole scripts with their expectations beside the code:
//   // expect: TEXT                    one line Print writes, in order
//   // expect error: LINE:COL: TEXT    the syntax or compile error
//   // expect runtime error: TEXT      the start of the uncaught run-time error
// Units named in uses clauses are read from the same folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/engine/runtime/script_runner.h"
#include "tests/support/files.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The folder comes from the path the compiler recorded for this source, so the scripts must still
// be there when the tests run.
fs::path ScriptDir() { return fs::path(__FILE__).parent_path() / "scripts"; }

using test::ReadFile;

struct Expectations {
  std::string output;
  std::string error;
  std::string runError;
};

Expectations ReadExpectations(const std::string& text) {
  Expectations e;
  std::istringstream lines(text);
  std::string line;
  // The marker may stand after code on the same line. Trailing spaces and carriage returns are
  // dropped, so expected output can't end in a space.
  auto take = [&line](const char* marker, std::string& into, bool append) {
    std::size_t at = line.find(marker);
    if (at == std::string::npos) return false;
    std::string value = line.substr(at + std::string(marker).size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    into = append ? into + value + "\n" : value;
    return true;
  };
  while (std::getline(lines, line)) {
    // The first marker found ends the search, so a line gives one expectation at most. Output
    // lines add up, while a later error line replaces an earlier one.
    take("// expect: ", e.output, true) || take("// expect error: ", e.error, false) ||
        take("// expect runtime error: ", e.runError, false);
  }
  return e;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptTest, RunsAsItsCommentsSay) {
  const std::string text = ReadFile(ScriptDir() / GetParam());
  const Expectations expect = ReadExpectations(text);
  testing::ScriptResult r = testing::RunScript(text, [](TfsScript& s) {
    s.OnGetUnit = [](TfsParserHost&, const std::string& name, std::string& unitText) {
      unitText = ReadFile(ScriptDir() / name);
    };
  });
  EXPECT_EQ(r.error, expect.error);
  EXPECT_EQ(r.output, expect.output);
  // Every string starts with the empty string, so a script that expects no run-time error needs an
  // exact comparison or any error would pass.
  if (expect.runError.empty()) {
    EXPECT_EQ(r.runError, "");
  } else {
    EXPECT_TRUE(r.runError.starts_with(expect.runError)) << r.runError;
  }
}

std::vector<std::string> Scripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ScriptDir())) {
    const std::string name = entry.path().filename().string();
    // Units are read through OnGetUnit when a script uses them and don't run as scripts
    // themselves.
    if (entry.path().extension() == ".pas" && !name.starts_with("unit_")) names.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Drops the four characters of ".pas". GoogleTest takes only letters,
                           // digits and underscores, so "a-b.pas" becomes "a_b"; names must stay
                           // unique after this.
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kx
