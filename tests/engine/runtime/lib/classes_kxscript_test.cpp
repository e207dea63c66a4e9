// Whole scripts through kxscript, with every module: each script in
// classes/ (the classes module) and in paths/ (designator paths that meet
// elements, results and objects) runs in a scratch folder of its own, with
// its expectations beside the code:
//   // expect: TEXT                  one line the script shows, in order
//   // expect runtime error: TEXT    the uncaught run-time error it ends with
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

fs::path LibDir() { return fs::path(__FILE__).parent_path(); }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  const fs::path dir = fs::temp_directory_path() /
                       ("kx_classes_" + std::to_string(::getpid()) + "_" + file);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(source, dir / file);
  const std::string command = "cd '" + dir.string() + "' && '" KX_KXSCRIPT_PATH "' '" +
                              file + "' >out 2>err";
  const int status = std::system(command.c_str());
  const std::string out = ReadAll(dir / "out"), err = ReadAll(dir / "err");
  const Expectations expect = ReadExpectations(ReadAll(source));
  EXPECT_EQ(out, expect.output);
  if (expect.runError.empty()) {
    EXPECT_EQ(err, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  } else {
    EXPECT_EQ(err, file + ": runtime error: " + expect.runError + "\n");
  }
  fs::remove_all(dir);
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
