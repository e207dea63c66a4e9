// Golden scripts of the standard library, each run as a program by
// kxscript. A script states what it must show, line by line:
//   ShowMessage(x);   // expect: TEXT
// and kxscript must end it without an error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef KX_KXSCRIPT_PATH
#error "the build passes the path of the kxscript binary (tools/kxscript/CMakeLists.txt)"
#endif

namespace kx {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(__FILE__).parent_path() / "scripts";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  const fs::path out = fs::temp_directory_path() / ("kx_golden_" + std::to_string(::getpid()) + ".out");
  const fs::path err = fs::path(out).replace_extension(".err");
  // A fixed locale: the scripts show the built-in English settings.
  const std::string command = "LC_ALL=C LANG=C '" KX_KXSCRIPT_PATH "' '" + script.string() + "' >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  const std::string output = ReadAll(out), errors = ReadAll(err);
  fs::remove(out);
  fs::remove(err);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
  EXPECT_EQ(errors, "");
  const std::string expected = Expected(ReadAll(script));
  ASSERT_FALSE(expected.empty()) << "the script expects nothing";
  EXPECT_EQ(output, expected);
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
