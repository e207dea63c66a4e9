// kxscript --tree, run as a program: the tree on standard output, syntax
// errors as FILE:LINE:COL: MESSAGE on standard error, exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/front/parser_test_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

#ifndef KX_KXSCRIPT_PATH
#error "the build passes the path of the kxscript binary (the CMakeLists.txt of this folder)"
#endif

namespace kx {
namespace {

// Runs the kxscript program as a child process and checks what a caller sees of it: standard
// output, standard error and the exit code. Each test that needs scripts of its own writes them
// into the fixture's temporary folder, names them through Path and hands the command line to
// Kxscript, which returns the finished run. The good-file test reads a golden program and its tree
// from the parser's data folder instead.
class KxscriptTree : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }

  test::ProcessResult Kxscript(std::vector<std::string> arguments) const {
    // The program's path goes in front of the arguments. The vector is taken by value, so the
    // insertion leaves the caller's table entry as it was.
    arguments.insert(arguments.begin(), KX_KXSCRIPT_PATH);
    return test::RunProcess(arguments);
  }

  test::TempDir dir_{"kx-kxscript-tree"};
};

TEST_F(KxscriptTree, PrintsTheTreeOfAGoodFile) {
  const std::string source = testing::ParserDataDir() + "/golden/units.pas";
  const test::ProcessResult run = Kxscript({"--tree", source});
  EXPECT_EQ(run.exitCode, 0);
  // The program ends its output with one newline that the golden document does not hold, so it is
  // added here.
  EXPECT_EQ(run.out, test::ReadFile(testing::ParserDataDir() + "/golden/units.xml") + "\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(KxscriptTree, ReportsSyntaxErrorsWithFileLineAndColumn) {
  test::WriteFile(Path("main.pas"), "begin\n  x = 1\nend.\n");
  test::WriteFile(Path("usesbad.pas"), "uses 'bad.inc';\nbegin end.\n");
  test::WriteFile(Path("bad.inc"), "begin\n  if a b\nend.\n");
  struct Case {
    std::string file, err;
  };
  // An error in the script itself carries the path given on the command line, one in a unit the
  // name written in the uses clause. In "  if a b" the b stands at column 8, where THEN should be.
  const Case cases[] = {
      {Path("main.pas"), Path("main.pas") + ":2:5: ';' expected\n"},
      {Path("usesbad.pas"), "bad.inc:2:8: 'THEN' expected\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const test::ProcessResult run = Kxscript({"--tree", c.file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(KxscriptTree, FailuresPrintAMessageAndExitOne) {
  test::WriteFile(Path("nolang.pas"), "#language Nope\nbegin end.\n");
  test::WriteFile(Path("nounit.pas"), "uses 'gone.inc';\nbegin end.\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string err_part;
    int exitCode;
  };
  // A failure over a file or language exits with 1, a wrong command line with 2. A folder given as
  // FILE fails to open just as an absent file does.
  const Case cases[] = {
      {{"--tree", Path("absent.pas")}, "kxscript: Cannot open file \"" + Path("absent.pas") + "\"", 1},
      {{"--tree", dir_.Path().string()}, "kxscript: Cannot open file", 1},
      {{"--tree", Path("nolang.pas")}, "kxscript: Language 'Nope' not found\n", 1},
      {{"--tree", Path("nounit.pas")}, "kxscript: Cannot open file \"gone.inc\"", 1},
      {{}, "usage: kxscript --tree FILE\n", 2},
      {{"--run", "x"}, "usage: kxscript --tree FILE\n", 2},
  };
  for (const Case& c : cases) {
    // The run without arguments has no last element to name it by, and back() on an empty vector
    // is undefined.
    SCOPED_TRACE(c.arguments.empty() ? std::string() : c.arguments.back());
    const test::ProcessResult run = Kxscript(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    // Only a part of the message is looked for, so a case may leave out what follows it; the whole
    // text is shown on a mismatch.
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace kx
