// kxscript --tree, run as a program: the tree on standard output, syntax
// errors as FILE:LINE:COL: MESSAGE on standard error, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "parser_test_support.h"

#ifndef KX_KXSCRIPT_PATH
#error "the build passes the path of the kxscript binary (tools/kxscript/CMakeLists.txt)"
#endif

namespace kx {
namespace {

struct ToolRun {
  int exit_code;
  std::string out, err;
};

class KxscriptTree : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kx_kxscript_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  ToolRun Kxscript(const std::string& arguments) const {
    const std::string command = std::string("'") + KX_KXSCRIPT_PATH + "' " + arguments + " >'" + Path("out") +
                                "' 2>'" + Path("err") + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(Path("out")),
            testing::ReadFile(Path("err"))};
  }

  std::filesystem::path dir_;
};

TEST_F(KxscriptTree, PrintsTheTreeOfAGoodFile) {
  const std::string source = testing::ParserDataDir() + "/golden/units.pas";
  const ToolRun run = Kxscript("--tree '" + source + "'");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, testing::ReadFile(testing::ParserDataDir() + "/golden/units.xml") + "\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(KxscriptTree, ReportsSyntaxErrorsWithFileLineAndColumn) {
  testing::WriteFile(Path("main.pas"), "begin\n  x = 1\nend.\n");
  testing::WriteFile(Path("usesbad.pas"), "uses 'bad.inc';\nbegin end.\n");
  testing::WriteFile(Path("bad.inc"), "begin\n  if a b\nend.\n");
  struct Case {
    std::string file, err;
  };
  const Case cases[] = {
      {Path("main.pas"), Path("main.pas") + ":2:5: ';' expected\n"},
      {Path("usesbad.pas"), "bad.inc:2:8: 'THEN' expected\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ToolRun run = Kxscript("--tree '" + c.file + "'");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(KxscriptTree, FailuresPrintAMessageAndExitOne) {
  testing::WriteFile(Path("nolang.pas"), "#language Nope\nbegin end.\n");
  testing::WriteFile(Path("nounit.pas"), "uses 'gone.inc';\nbegin end.\n");
  struct Case {
    std::string arguments, err_part;
    int exit_code;
  };
  const Case cases[] = {
      {"--tree '" + Path("absent.pas") + "'", "kxscript: Cannot open file \"" + Path("absent.pas") + "\"", 1},
      {"--tree '" + dir_.string() + "'", "kxscript: Cannot open file", 1},
      {"--tree '" + Path("nolang.pas") + "'", "kxscript: Language 'Nope' not found\n", 1},
      {"--tree '" + Path("nounit.pas") + "'", "kxscript: Cannot open file \"gone.inc\"", 1},
      {"", "usage: kxscript --tree FILE\n", 2},
      {"--run x", "usage: kxscript --tree FILE\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = Kxscript(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace kx
