// Golden scripts of the standard library, each run as a program by
// kxscript. A script states what it must show, line by line:
//   ShowMessage(x);   // expect: TEXT
// and kxscript must end it without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_process.h"

#ifndef KX_KXSCRIPT_PATH
#error "the build passes the path of the kxscript binary (the CMakeLists.txt of this folder)"
#endif

namespace kx {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

// Every "// expect: " of the script, one output line each.
std::string Expected(const std::string& script) {
  std::istringstream lines(script);
  std::string line, out;
  const std::string mark = "// expect: ";
  while (std::getline(lines, line)) {
    const auto at = line.find(mark);
    if (at != std::string::npos) out += line.substr(at + mark.size()) + "\n";
  }
  return out;
}

class GoldenScript : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScript, ShowsWhatItExpects) {
  const fs::path script = kScripts / GetParam();
  // A fixed locale: the scripts show the built-in English settings.
  const test::ProcessResult run =
      test::RunProcess({KX_KXSCRIPT_PATH, script.string()}, {{"LC_ALL", "C"}, {"LANG", "C"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string expected = Expected(test::ReadFile(script));
  ASSERT_FALSE(expected.empty()) << "the script expects nothing";
  EXPECT_EQ(run.out, expected);
}

std::vector<std::string> Scripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kScripts))
    if (entry.path().extension() == ".pas") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Stdlib, GoldenScript, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
}  // namespace kx
