// kxhost drives libmorvane.so in a temporary folder holding
// Plugins/script.txt; the tests read what the host received (standard
// output, one line per DoAction) and the message boxes (standard error,
// each line behind the service's prefix).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace kx::morvane {
namespace {

namespace fs = std::filesystem;

// Separates message-box lines from whatever else reaches standard error.
constexpr const char* kBox = "[message box] ";

struct HostRun {
  int exitCode = -1;
  std::vector<std::string> doActions;  // stdout lines without "DoAction\t"
  std::vector<std::string> boxes;      // message-box lines without the prefix
  // The whole of standard error, printed when an exit code is not the expected one.
  std::string err;
};

// Keeps the lines that start with prefix, without it, and ignores the others. With the prefix
// "DoAction\t", the line "DoAction\tMain\tonly" yields "Main\tonly". Text after the last newline
// is not returned, so an unfinished line never counts.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

class MorvaneEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "Plugins"); }

  void WriteScript(const std::string& text, const std::string& name = "script.txt") {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a host starts. Binary mode keeps the line ends as written, which the line and column
    // numbers in expected messages rely on.
    std::ofstream(dir_ / "Plugins" / name, std::ios::binary) << text;
  }

  // Runs kxhost to its end with dir_ as the working folder, which is how the relative
  // Plugins/script.txt is found. The pd folder is a separate one: it only shows up as the answer
  // to GetPluginDir. The library goes last, after the options of the test.
  HostRun Host(const std::vector<std::string>& options, std::map<std::string, std::string> env = {}) {
    std::vector<std::string> argv = {KX_KXHOST, "-q", "--plugin-dir", (dir_ / "pd").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(KX_MORVANE_SO);
    test::ProcessResult r = test::RunProcess(argv, env, {}, dir_.string());
    return {r.exitCode, Lines(r.out, "DoAction\t"), Lines(r.err, kBox), r.err};
  }

  // Must stay above dir_: members are initialised in declaration order, and dir_ is bound to this
  // object's path.
  test::TempDir tempDir_{"kx-morvane"};
  const fs::path& dir_ = tempDir_.Path();
};

using Strings = std::vector<std::string>;

TEST_F(MorvaneEndToEnd, MainBlockThenEventsInOrderWithTheirData) {
  // N is set to 0 by the main block and counted up by the events, so the numbers 1 to 3 show that
  // the main block ran first and that globals survive from one event to the next.
  WriteScript(R"(
var N: Integer;
function EventRaised(EventType, EventData: String): String;
begin
  N := N + 1;
  DoAction('Seen', IntToStr(N) + ' ' + EventType + ' [' + EventData + ']');
end;
begin
  N := 0;
  DoAction('Main', 'started');
  DoAction('Dir', DoAction('GetPluginDir', ''));
end.)");
  HostRun run = Host({"--event", "DownloadComplete", "file.zip|2048", "--event", "Empty", "",
                      "--event", "Tab", "a\tb"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The inner DoAction runs before the outer one, so GetPluginDir is printed ahead of Dir. The tab
  // inside the third event's data comes out as a backslash and t, because the host escapes its
  // output fields.
  EXPECT_EQ(run.doActions,
            (Strings{"Main\tstarted", "GetPluginDir\t", "Dir\t" + (dir_ / "pd").string() + "/",
                     "Seen\t1 DownloadComplete [file.zip|2048]", "Seen\t2 Empty []",
                     "Seen\t3 Tab [a\\tb]"}));
  EXPECT_EQ(run.boxes, Strings{});
}

TEST_F(MorvaneEndToEnd, AScriptWithoutEventRaisedStillRunsItsMainBlock) {
  WriteScript("begin DoAction('Main', 'only') end.");
  // Both events are accepted and dropped without a box, since the script has no function to
  // receive them.
  HostRun run = Host({"--event", "A", "1", "--event", "B", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.doActions, Strings{"Main\tonly"});
  EXPECT_EQ(run.boxes, Strings{});
}

TEST_F(MorvaneEndToEnd, TextCrossesTheCodePageBothWays) {
  WriteScript(R"(
function EventRaised(EventType, EventData: String): String;
begin
  DoAction('Echo', EventData + ' ' + IntToStr(Length(EventData)));
end;
begin end.)");
  HostRun run = Host({"--event", "E", "Привет 日"}, {{"KX_CODEPAGE", "CP1251"}});
  // The length 8 is six letters, a space and the question mark. Counted in UTF-8 bytes the
  // original text would be 16.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Six Cyrillic letters are one byte each in CP1251; the CJK character
  // is not in the page and becomes '?'.
  EXPECT_EQ(run.doActions, Strings{"Echo\tПривет ? 8"});
}

TEST_F(MorvaneEndToEnd, FailuresShowTheirBoxWithTheReason) {
  // Where the script never compiled, each of the two events adds a box with a title but no reason,
  // hence the repeated last line. Positions are line:column; 3:10 is the column just after
  // Missing, which fills columns 3 to 9. In the run-time case the event "bad" raises before its
  // DoAction, so only "second" is reported, and the failed main block does not keep the events
  // from running.
  const struct {
    const char* name;
    const char* script;  // null: no script file at all
    Strings doActions;
    Strings boxes;
  } cases[] = {
      {"syntax error", "begin\n  DoAction('x', 'y'\nend.", {},
       {"Ошибка в TScriptThread.Execute", "Plugins/script.txt:3:1: ')' expected",
        "Ошибка в TEventThread.Execute", "Ошибка в TEventThread.Execute"}},
      {"compile error: the half-built program does not run",
       "begin\n  DoAction('before', '');\n  Missing := 1;\nend.", {},
       {"Ошибка в TScriptThread.Execute", "Plugins/script.txt:3:10: Undeclared identifier: 'Missing'",
        "Ошибка в TEventThread.Execute", "Ошибка в TEventThread.Execute"}},
      {"no script file", nullptr, {},
       {"Ошибка в PluginInit", "Cannot open file \"Plugins/script.txt\". No such file or directory",
        "Ошибка в TScriptThread.Execute",
        "Cannot open file \"Plugins/script.txt\". No such file or directory",
        "Ошибка в TEventThread.Execute",
        "Ошибка в TEventThread.Execute"}},
      {"run-time errors: events still come",
       "function EventRaised(T, D: String): String;\nbegin\n  if T = 'bad' then RaiseException('event ' + D);\n"
       "  DoAction('ok', D);\nend;\nbegin\n  DoAction('main', '');\n  RaiseException('in main');\nend.",
       {"main\t", "ok\tsecond"},
       {"Ошибка в TScriptThread.Execute", "in main", "Ошибка в TEventThread.Execute", "event first"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so the previous script has to go before the case that expects
    // none. Removing a file that does not exist is no error.
    fs::remove(dir_ / "Plugins" / "script.txt");
    if (c.script) WriteScript(c.script);
    // The case name chooses the events: a name that does not start with "run-time" gets A and B,
    // which that script would answer differently.
    const bool runtime = std::string(c.name).starts_with("run-time");
    HostRun run = runtime ? Host({"--event", "bad", "first", "--event", "good", "second"})
                          : Host({"--event", "A", "1", "--event", "B", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.doActions, c.doActions);
    EXPECT_EQ(run.boxes, c.boxes);
  }
}

TEST_F(MorvaneEndToEnd, BeforeUnloadStopsAnEndlessScript) {
  // The second script wraps its loop in try/except; the missing "caught" line shows that the
  // script cannot catch the stop and carry on.
  const struct {
    const char* name;
    const char* script;
    Strings doActions;
  } cases[] = {
      {"endless main block", "begin DoAction('main', ''); while True do ; end.", {"main\t"}},
      {"endless event", "function EventRaised(T, D: String): String;\nbegin\n  DoAction('event', T);\n"
                        "  try while True do ; except DoAction('caught', '') end;\nend;\nbegin end.",
       {"event\tA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScript(c.script);
    const auto start = std::chrono::steady_clock::now();
    HostRun run = Host({"--event", "A", "1", "--event", "B", "2"},
                       {{"KX_MORVANE_UNLOAD_TIMEOUT", "0.2"}});
    // Covers the whole host process, its start and exit included, not just the wait in
    // BeforeUnload.
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The stop is no failure of the script's: no box. The queued event B
    // is dropped once the time is up.
    EXPECT_EQ(run.doActions, c.doActions);
    EXPECT_EQ(run.boxes, Strings{});
    // Generous: the limit is 0.2 s, the default would be 5 s.
    EXPECT_LT(seconds.count(), 4.0);
  }
}

TEST_F(MorvaneEndToEnd, ABurstOfEventsArrivesWholeAndInOrder) {
  const int kEvents = 20000;
  {
    // The inner block closes the stream, so the file is fully written before the host reads it.
    std::ofstream events(dir_ / "events.txt", std::ios::binary);
    for (int i = 1; i <= kEvents; ++i) events << "Burst\t" << i << "\n";
  }
  // Every event's data is its number; the last one reports the count.
  WriteScript(R"(
var N: Integer;
function EventRaised(EventType, EventData: String): String;
begin
  N := N + 1;
  if IntToStr(N) <> EventData then DoAction('order', EventData);
  if EventType = 'Done' then DoAction('count', IntToStr(N - 1));
end;
begin
  N := 0;
end.)");
  // Done follows the file and carries 20001, one more than kEvents, so it passes the same order
  // check as the burst; N - 1 then gives 20000. A change to kEvents needs this text changed too. A
  // lost, repeated or swapped event would add an "order" line.
  HostRun run = Host({"--events", (dir_ / "events.txt").string(), "--event", "Done", "20001"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.doActions, Strings{"count\t" + std::to_string(kEvents)});
  EXPECT_EQ(run.boxes, Strings{});
}

TEST_F(MorvaneEndToEnd, UnitsAreFoundBesideTheScript) {
  // The unit is named without a folder, while the host's working folder is the parent of Plugins,
  // so it has to be looked up next to the script.
  WriteScript("uses 'helper.pas';\nbegin DoAction('twice', IntToStr(Twice(21))) end.");
  WriteScript("function Twice(x: Integer): Integer;\nbegin\n  Result := x * 2;\nend;\nbegin\nend.",
              "helper.pas");
  HostRun run = Host({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.doActions, Strings{"twice\t42"});
}

TEST_F(MorvaneEndToEnd, TheExampleFolderRuns) {
  const fs::path examples = KX_EXAMPLES_DIR;
  fs::copy_file(examples / "morvane" / "Plugins" / "script.txt", dir_ / "Plugins" / "script.txt");
  // The --answer option supplies the host's reply to GetVersion, which the script puts into its
  // first log line as "on demo". The call itself is still printed.
  HostRun run = Host({"--answer", "GetVersion=demo", "--events", (examples / "events.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.doActions,
            (Strings{"GetPluginDir\t", "GetVersion\t",
                     "Log\tKX Script started in " + (dir_ / "pd").string() + "/ on demo",
                     "Log\tAdded #1: https://example.org/files/report.pdf",
                     "Log\tEvent DownloadProgress: report.pdf\\t50%",
                     "ShowNotification\tFinished: /home/user/Downloads/report.pdf"}));
  EXPECT_EQ(run.boxes, Strings{});
}

TEST_F(MorvaneEndToEnd, IdentityAsTheHostAsksForIt) {
  // Bypasses Host: the identity is read without a script or a plug-in folder.
  test::ProcessResult r = test::RunProcess({KX_KXHOST, "--identity", KX_MORVANE_SO});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* line : {"ID: {41B25819-407F-43B6-8112-1D94B1F88C6A}\n", "Name: KX Script\n",
                           "Version: 0.0.0.1\n", "Description: Plugin for KX control by script\n",
                           "MinHostVersion: 5.0.2"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace kx::morvane
