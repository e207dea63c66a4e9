// Whole scripts through kxscript, with every module: each script in
// classes/ (the classes module) and in paths/ (designator paths that meet
// elements, results and objects) runs in a scratch folder of its own, with
// its expectations beside the code:
//   // expect: TEXT                  one line the script shows, in order
//   // expect runtime error: TEXT    the uncaught run-time error it ends with
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#ifndef KX_KXSCRIPT_PATH
#error "the build passes the path of the kxscript binary (the CMakeLists.txt of this folder)"
#endif

namespace kx {
namespace {

namespace fs = std::filesystem;

fs::path LibDir() { return fs::path(__FILE__).parent_path(); }

struct Expectations {
  std::string output;
  std::string runError;
};

Expectations ReadExpectations(const std::string& text) {
  Expectations e;
  std::istringstream lines(text);
  std::string line;
  auto value = [&line](std::size_t at, std::size_t skip) {
    std::string v = line.substr(at + skip);
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
    return v;
  };
  while (std::getline(lines, line)) {
    const std::string output = "// expect: ", error = "// expect runtime error: ";
    if (std::size_t at = line.find(output); at != std::string::npos) {
      e.output += value(at, output.size()) + "\n";
    } else if (std::size_t at2 = line.find(error); at2 != std::string::npos) {
      e.runError = value(at2, error.size());
    }
  }
  return e;
}

class ClassScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ClassScript, RunsAsItsCommentsSay) {
  const fs::path source = LibDir() / GetParam();
  const std::string file = source.filename().string();
  const test::TempDir dir("kx-classes");
  fs::copy_file(source, dir / file);
  const test::ProcessResult run = test::RunProcess({KX_KXSCRIPT_PATH, file}, {}, {}, dir.Path().string());
  const Expectations expect = ReadExpectations(test::ReadFile(source));
  EXPECT_EQ(run.out, expect.output);
  if (expect.runError.empty()) {
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
  } else {
    EXPECT_EQ(run.err, file + ": runtime error: " + expect.runError + "\n");
  }
}

// "folder/name.pas" for every script of the folder.
std::vector<std::string> Scripts(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(LibDir() / folder))
    if (entry.path().extension() == ".pas")
      names.push_back(folder + "/" + entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  const std::string file = fs::path(info.param).stem().string();
  std::string name = file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Classes, ClassScript, ::testing::ValuesIn(Scripts("classes")), TestName);
INSTANTIATE_TEST_SUITE_P(Paths, ClassScript, ::testing::ValuesIn(Scripts("paths")), TestName);

}  // namespace
}  // namespace kx
