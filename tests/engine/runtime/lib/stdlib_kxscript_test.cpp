// kxscript FILE, run as a program: messages on standard output, errors on
// standard error in the tool's formats, exit codes, events, the time limit
// and where used units are found.
#include <gtest/gtest.h>

#include <filesystem>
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

using test::WriteFile;

// Runs the built kxscript binary as a child process on small Pascal scripts and compares its two
// output streams and exit code with exact expectations. A test writes its files under the
// temporary folder dir_, then calls Kxscript, which starts the tool in that folder or one below it
// and returns what the process left behind. The codes seen here are 0 for success, 1 for a compile
// error or a file that cannot be opened, 2 for a run-time error or a bad command line, and 3 for a
// timeout.
class KxscriptRun : public ::testing::Test {
 protected:
  // Runs the tool in `cwd` (relative to the test folder).
  test::ProcessResult Kxscript(std::vector<std::string> arguments, const std::string& cwd = ".") const {
    // The vector is this method's own copy, so putting the program path in front leaves the
    // caller's list as it was.
    arguments.insert(arguments.begin(), KX_KXSCRIPT_PATH);
    // The tool starts inside the test folder, so scripts can be named relatively and the errors
    // show a bare "s.pas". An absolute `cwd` would replace dir_ in this join instead of extending
    // it.
    return test::RunProcess(arguments, {}, {}, (dir_ / cwd).string());
  }

  test::TempDir tempDir_{"kx-stdlib-run"};
  // Bound to the path of tempDir_, so it has to stay declared below it: members are initialised in
  // the order of their declaration.
  const fs::path& dir_ = tempDir_.Path();
};

TEST_F(KxscriptRun, OutputsErrorsAndExitCodes) {
  // Positions are LINE:COLUMN, counted from 1. The missing parenthesis is reported at 3:1, where
  // `end` turns up in its place. The undeclared x stands in column 3 but is reported at column 4,
  // just past the name. Messages shown before a run-time error still reach standard output, as the
  // 'before' case requires.
  const struct {
    const char* script;
    const char* out;
    const char* err;
    int exitCode;
  } cases[] = {
      {"begin ShowMessage('a'); ShowMessage(1 + 2) end.", "a\n3\n", "", 0},
      {"begin ShowMessage('[' + DoAction('GetPluginDir', '') + ']') end.", "[]\n", "", 0},
      {"begin\n  ShowMessage(1\nend.", "", "s.pas:3:1: ')' expected\n", 1},
      {"begin\n  x := 1\nend.", "", "s.pas:2:4: Undeclared identifier: 'x'\n", 1},
      {"begin ShowMessage('before'); RaiseException('boom'); ShowMessage('after') end.",
       "before\n", "s.pas: runtime error: boom\n", 2},
      {"begin ShowMessage(StrToInt('z')) end.", "",
       "s.pas: runtime error: 'z' is not a valid integer value\n", 2},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same s.pas, which is why the expected errors can name that file
    // throughout.
    WriteFile(dir_ / "s.pas", c.script);
    test::ProcessResult run = Kxscript({"s.pas"});
    EXPECT_EQ(run.out, c.out) << c.script;
    EXPECT_EQ(run.err, c.err) << c.script;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
  }
}

TEST_F(KxscriptRun, EventsFollowTheMainBlockInOrder) {
  WriteFile(dir_ / "e.pas",
           "function EventRaised(EventType, EventData: String): String;\n"
           "begin\n  ShowMessage(EventType + ':' + EventData);\nend;\n"
           "begin ShowMessage('main') end.");
  // The options stand on both sides of the file name, so the parser must accept them in either
  // place. Each --event takes two values, type and data; "Download Done" and "a b" check that
  // blanks inside a value survive.
  test::ProcessResult run = Kxscript({"--event", "Start", "auto", "e.pas", "--event", "Download Done", "a b"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "main\nStart:auto\nDownload Done:a b\n");
}

TEST_F(KxscriptRun, TimeoutStopsARunawayScript) {
  // The message before the endless loop shows that output produced ahead of the stop is not lost
  // with the process.
  WriteFile(dir_ / "loop.pas", "begin ShowMessage('started'); while True do ; end.");
  test::ProcessResult run = Kxscript({"--timeout", "0.3", "loop.pas"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "started\n");
  // The limit is repeated as 0.3, so the fraction must survive both parsing and printing.
  EXPECT_EQ(run.err, "loop.pas: timeout after 0.3 s\n");
  // The script's own try/except cannot swallow the stop.
  WriteFile(dir_ / "catch.pas", "begin try while True do ; except ShowMessage('caught') end end.");
  EXPECT_EQ(Kxscript({"--timeout", "0.3", "catch.pas"}).exitCode, 3);
}

TEST_F(KxscriptRun, CheckCompilesWithoutRunning) {
  // Running this script would print 'ran' and end with code 2, so code 0 with both streams empty
  // shows that it was compiled and nothing more.
  WriteFile(dir_ / "ok.pas", "begin ShowMessage('ran'); RaiseException('x') end.");
  WriteFile(dir_ / "bad.pas", "begin ShowMessage( end.");
  test::ProcessResult ok = Kxscript({"--check", "ok.pas"});
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.out + ok.err, "");
  EXPECT_EQ(Kxscript({"--check", "bad.pas"}).exitCode, 1);
}

TEST_F(KxscriptRun, BadCommandLinesAndFiles) {
  EXPECT_EQ(Kxscript({}).exitCode, 2);
  // This test never writes s.pas, yet the code is 2 and not the 1 of an unopenable file: the bad
  // number is rejected before the missing script matters.
  EXPECT_EQ(Kxscript({"--timeout", "x", "s.pas"}).exitCode, 2);
  // An event needs its data as well as its type, so a lone value is a command-line error.
  EXPECT_EQ(Kxscript({"--event", "OnlyType"}).exitCode, 2);
  test::ProcessResult missing = Kxscript({"missing.pas"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "kxscript: cannot open missing.pas\n");
}

TEST_F(KxscriptRun, HelpGoesToStandardOutputAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    const test::ProcessResult help = Kxscript({option});
    EXPECT_EQ(help.exitCode, 0) << option;
    EXPECT_TRUE(help.out.starts_with("usage: kxscript --tree FILE\n")) << help.out;
    EXPECT_NE(help.out.find("--timeout SECONDS"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "") << option;
  }
}

TEST_F(KxscriptRun, UnitsAreFoundBesideTheScriptAndInTheCurrentFolder) {
  const std::string main =
      "{ uses a unit found beside this script or in the current folder }\n"
      "uses 'helper.pas';\nbegin ShowMessage(Twice(21)) end.\n";
  const std::string unit =
      "function Twice(x: Integer): Integer;\nbegin\n  Result := x * 2;\nend;\nbegin\nend.\n";
  WriteFile(dir_ / "beside" / "main.pas", main);
  WriteFile(dir_ / "beside" / "helper.pas", unit);
  WriteFile(dir_ / "elsewhere" / "main.pas", main);
  WriteFile(dir_ / "cwd" / "helper.pas", unit);
  const struct {
    const char* cwd;
    // Each layout leaves one place to find the unit. In the first, the current folder has no
    // helper.pas, so it must come from beside the script; in the second, the script's folder has
    // none, so it must come from cwd. Both print Twice(21), which is 42.
    const char* file;
  } cases[] = {{".", "beside/main.pas"}, {"cwd", "../elsewhere/main.pas"}};
  for (const auto& c : cases) {
    test::ProcessResult run = Kxscript({c.file}, c.cwd);
    EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.err;
    EXPECT_EQ(run.out, "42\n") << c.file;
  }
  // A unit far longer than the script that uses it: its expressions must
  // not be looked up in the script's shorter text.
  std::string longUnit = "function Twice(x: Integer): Integer;\nbegin\n";
  // Adding and subtracting the same i leaves the result at x * 2, so Twice(4) is still 8 while the
  // forty lines make the unit far longer than main.pas.
  for (int i = 0; i < 40; ++i) longUnit += "  Result := x * 2 + " + std::to_string(i) + " - " + std::to_string(i) + ";\n";
  longUnit += "end;\nbegin\nend.\n";
  WriteFile(dir_ / "short" / "main.pas", "uses 'helper.pas';\nbegin ShowMessage(Twice(4)) end.\n");
  WriteFile(dir_ / "short" / "helper.pas", longUnit);
  test::ProcessResult shortMain = Kxscript({"short/main.pas"});
  EXPECT_EQ(shortMain.exitCode, 0) << shortMain.err;
  EXPECT_EQ(shortMain.out, "8\n");
  WriteFile(dir_ / "bad" / "main.pas", main);
  WriteFile(dir_ / "bad" / "helper.pas",
           "function Twice: Integer;\nbegin\n  Result := ;\nend;\nbegin\nend.\n");
  test::ProcessResult bad = Kxscript({"bad/main.pas"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(bad.err, "helper.pas:3:13: Expression expected\n");
}

TEST_F(KxscriptRun, TheExampleScriptRuns) {
  // Four steps up from this folder lead to the root of the source tree. The tool runs in the
  // temporary folder, so this works only if the compiler gives __FILE__ as an absolute path.
  const fs::path example =
      fs::path(__FILE__).parent_path() / "../../../../examples/pascal/download_report.pas";
  test::ProcessResult run = Kxscript({example.string(), "--event", "DownloadComplete", "notes.txt|2048"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The report comes twice: once from the main block, then again after the event has added
  // Notes.txt, so the script's variables must keep their values between the two. The total stays
  // at 71.5 MiB because 2 KiB is too little to change the one decimal shown.
  EXPECT_EQ(run.out,
            "skipped: no size in \"broken record\"\n"
            "skipped: 'lots' is not a valid integer value\n"
            "Setup.exe           70 MiB\n"
            "Readme              912 B\n"
            "Holiday Photos.zip  1.5 MiB\n"
            "3 files, 71.5 MiB in all, 2 rejected\n"
            "largest: Setup.exe\n"
            "event DownloadComplete: notes.txt|2048\n"
            "Setup.exe           70 MiB\n"
            "Readme              912 B\n"
            "Holiday Photos.zip  1.5 MiB\n"
            "Notes.txt           2 KiB\n"
            "4 files, 71.5 MiB in all, 2 rejected\n"
            "largest: Setup.exe\n");
}

}  // namespace
}  // namespace kx
