// kxhost drives libtambrel.so on a temporary plug-in folder; the tests
// check what the host received on standard output and the files the
// plug-in left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "tests/scripthost/test_support.h"
#include "tests/support/run_process.h"

namespace kx::tambrel {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

struct HostRun {
  int status = -1;                     // kxhost's exit code, -1 when a signal ended it
  std::vector<std::string> doActions;  // stdout lines without "DoAction\t" and GetPluginDir
  std::string stderrText;
};

class EndToEnd : public ::testing::Test {
 protected:
  // `wrapper` is a command line that runs kxhost, such as a time limit.
  HostRun Host(const std::vector<std::string>& options, const std::map<std::string, std::string>& environment = {},
               const std::vector<std::string>& wrapper = {}) {
    return HostIn(dir_.Slashed(), options, environment, wrapper);
  }

  HostRun HostIn(const std::string& pluginDir, const std::vector<std::string>& options,
                 const std::map<std::string, std::string>& environment = {},
                 const std::vector<std::string>& wrapper = {}) {
    // Without a display, whatever the session running the tests has.
    std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    argv.insert(argv.end(), wrapper.begin(), wrapper.end());
    argv.insert(argv.end(), {KX_KXHOST, "--plugin-dir", pluginDir});
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(KX_TAMBREL_SO);
    const kx::test::ProcessResult result = kx::test::RunProcess(argv, environment);
    HostRun run;
    run.status = result.exitCode;
    run.stderrText = result.err;
    const std::string& text = result.out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      if (line.rfind("DoAction\t", 0) == 0) line = line.substr(9);
      if (line.rfind("GetPluginDir\t", 0) != 0) run.doActions.push_back(line);
    }
    return run;
  }

  std::string File(const std::string& name) const { return dir_.File(name); }

  // The entries of Tambrel.log as "level text".
  std::vector<std::string> LogEntries() {
    bool crlf = false;
    const auto lines = CrLfLines(ReadFile(File("Tambrel.log")), &crlf);
    EXPECT_TRUE(crlf);
    std::vector<std::string> entries;
    const std::regex entry(R"(\S+ \S+( [AP]M)? (-?\d+ .*))");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(lines[i], match, entry)) << lines[i];
      entries.push_back(match[2]);
    }
    return entries;
  }

  TempDir dir_;
};

std::vector<std::string> WithPrefix(const std::vector<std::string>& entries, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& entry : entries)
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
  return out;
}

TEST_F(EndToEnd, ExampleFolderRunsThroughTheWholeLifecycle) {
  for (const auto& entry : fs::directory_iterator(KX_EXAMPLES_DIR))
    fs::copy(entry.path(), dir_.Path() / entry.path().filename());
  WriteFile(File("Tambrel.log"), "0 1000\r\n");
  const HostRun run = Host({"--configure", "--answer", "GetVersion=kxhost 1.0", "--event", "DownloadAdded", "http://x/a.zip",
                        "--event", "DownloadProgress", "a.zip\t50%", "--event", "DownloadFinished", "/tmp/a.zip"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.doActions, (std::vector<std::string>{
                               "GetVersion\t",
                               "Log\tDownload notifier started (auto) on kxhost 1.0",
                               "Log\tAdded #1: http://x/a.zip",
                               "ShowNotification\tFinished: /tmp/a.zip",
                               "SetStatus\tdone",
                               "Log\tDownload notifier stopping after 1 download(s)",
                           }));

  const auto entries = LogEntries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries.front(), "0 PluginInit");
  EXPECT_EQ(entries.back(), "0 BeforeUnload");
  EXPECT_EQ(WithPrefix(entries, "10 "), (std::vector<std::string>{
                                            "10 Загрузка из файла: " + File("Tambrel.config"),
                                            "10 Секций: 2",
                                            "10 Разбор секции: 0",
                                            "10 Разбор секции 0 завершен",
                                            "10 Разбор секции: 1",
                                            "10 Разбор секции 1 завершен",
                                        }));
  EXPECT_EQ(WithPrefix(entries, "100 "), (std::vector<std::string>{
                                             "100 PluginConfigure",
                                             "100 Interface EventRaised - Type: DownloadAdded, Data: http://x/a.zip",
                                             "100 Interface EventRaised - Type: DownloadProgress, Data: a.zip\t50%",
                                             "100 Interface EventRaised - Type: DownloadFinished, Data: /tmp/a.zip",
                                         }));
  EXPECT_EQ(WithPrefix(entries, "50 ").size(), 5u);  // PluginInit, three events, BeforeUnload
  // Each host event is logged at 100 first, then handed to the registry.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].rfind("100 Interface EventRaised - ", 0) == 0) {
      EXPECT_EQ(entries[i + 1], "50 TScriptKX " + entries[i].substr(14));
    }
  }
  // Without a display the manager window says so and lists the scripts on
  // standard error.
  const auto noDisplay = WithPrefix(entries, "1 Окно управления скриптами не показано: нет дисплея (");
  EXPECT_EQ(noDisplay.size(), 1u);
  EXPECT_NE(run.stderrText.find("tambrel: Окно управления скриптами не показано"), std::string::npos);
  EXPECT_NE(run.stderrText.find("tambrel: Download notifier\tРаботает\t0\n"), std::string::npos) << run.stderrText;
  const auto details = WithPrefix(entries, "150 ");
  ASSERT_EQ(details.size(), 6u);
  EXPECT_EQ(details[0], "150 Ошибка в скрипте Progress watcher");
  EXPECT_EQ(details[3], "150 Строка 7, столбец 0");
  EXPECT_EQ(details[4], "150 EventType: DownloadProgress");
  EXPECT_EQ(details[5], "150 EventData: a.zip\t50%");
  EXPECT_EQ(WithPrefix(entries, "1 Ошибка: ").size(), 1u);
  // The notice's stack names the plug-in's frames and stops at its entry:
  // no frame of kxhost follows.
  auto notice = WithPrefix(entries, "1 ");
  std::erase(notice, noDisplay.empty() ? std::string() : noDisplay.front());
  ASSERT_GE(notice.size(), 3u);
  EXPECT_EQ(notice.back(), "1 ");
  for (std::size_t i = 1; i + 1 < notice.size(); ++i)
    EXPECT_EQ(notice[i].rfind("1 libtambrel.so!", 0), 0u) << notice[i];
  EXPECT_NE(notice[notice.size() - 2].find("kx::tambrel::"), std::string::npos) << notice[notice.size() - 2];

  const auto report = CrLfLines(ReadFile(File("progress.error.log")));
  ASSERT_EQ(report.size(), 7u);
  EXPECT_EQ(report[1].rfind("JScript runtime error (", 0), 0u) << report[1];
  EXPECT_EQ(report[3], "Строка 7, столбец 0");
  EXPECT_EQ(report[4], "EventType: DownloadProgress");
  EXPECT_EQ(report[6], "");

  EXPECT_EQ(ReadFile(File("Tambrel.config")), ReadFile(std::string(KX_EXAMPLES_DIR) + "/Tambrel.config"));
  EXPECT_EQ(ReadFile(File("Tambrel.ini")), "[@]\r\njs=JScript\r\nvbs=VBScript\r\n");
}

TEST_F(EndToEnd, EmptyFolderGetsAnEmptyListAndTheDefaultMap) {
  const HostRun run = Host({"--event", "Tick", "1", "--configure"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(run.doActions.empty());
  EXPECT_EQ(ReadFile(File("Tambrel.config")), "");
  EXPECT_EQ(ReadFile(File("Tambrel.ini")), "[@]\r\njs=JScript\r\nvbs=VBScript\r\n");
  // The default window 0 0 lets only start and stop through.
  EXPECT_EQ(CrLfLines(ReadFile(File("Tambrel.log")))[0], "0 0");
  EXPECT_EQ(LogEntries(), (std::vector<std::string>{"0 PluginInit", "0 BeforeUnload"}));

  // A map of the user's own is read and never rewritten.
  WriteFile(File("Tambrel.ini"), "[@]\nmjs=JScript\n");
  WriteFile(File("Tambrel.log"), "100 100\r\n");
  ASSERT_EQ(Host({"--configure", "--event", "Tick", "2"}).status, 0);
  EXPECT_EQ(ReadFile(File("Tambrel.ini")), "[@]\nmjs=JScript\n");
  EXPECT_EQ(LogEntries(), (std::vector<std::string>{"100 PluginConfigure",
                                                    "100 Interface EventRaised - Type: Tick, Data: 2"}));
}

TEST_F(EndToEnd, ScriptsSeeEventsInOrderAndTheirBrokenEntriesSurvive) {
  WriteFile(File("order.js"),
            "function EventRaised(t, d) { KX.DoAction(t, d); return 1; }\n");
  WriteFile(File("Tambrel.config"),
            "[z]\nName=Second\nLanguage=JScript\nFileName=order.js\nLogErr=yes\nAmountErrorsToStop=-3\n"
            "[a]\nName=Missing\nLanguage=JScript\n"
            "[m]\nName=Third\nLanguage=javascript\nFileName=" + File("order.js") + "\n");
  const HostRun run = Host({"--event", "Tick", "1"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.doActions, (std::vector<std::string>{"PluginInit\tauto", "PluginInit\tauto", "Tick\t1", "Tick\t1",
                                                     "BeforeUnload\tauto", "BeforeUnload\tauto"}));
  EXPECT_EQ(ReadFile(File("Tambrel.config")),
            "[0]\r\nName=Second\r\nLanguage=JScript\r\nFileName=($PluginDir)/order.js\r\nLogErr=0\r\nAmountErrorsToStop=25\r\n"
            "\r\n[1]\r\nName=Missing\r\nLanguage=JScript\r\nFileName=($PluginDir)/\r\nLogErr=0\r\nAmountErrorsToStop=25\r\n"
            "\r\n[2]\r\nName=Third\r\nLanguage=javascript\r\nFileName=($PluginDir)/order.js\r\nLogErr=0\r\nAmountErrorsToStop=25\r\n");
}

TEST_F(EndToEnd, FilesFollowTheCodePage) {
  const std::string name1251 = "\xD1\xEA\xF0\xE8\xEF\xF2";  // "Скрипт" in CP1251
  WriteFile(File("s.js"), "function EventRaised(t, d) { KX.DoAction(t, '\xC4\xE0'); return 1; }\n");  // "Да"
  WriteFile(File("Tambrel.config"), "[x]\nName=" + name1251 + "\nLanguage=JScript\nFileName=s.js\n");
  WriteFile(File("Tambrel.log"), "0 10\r\n");
  const HostRun run = Host({"--event", "Tick", "\xD0\xB4"}, {{"KX_CODEPAGE", "CP1251"}});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.doActions, (std::vector<std::string>{"PluginInit\tДа", "Tick\tДа", "BeforeUnload\tДа"}));
  const std::string log = ReadFile(File("Tambrel.log"));
  EXPECT_NE(log.find(" 10 \xD1\xE5\xEA\xF6\xE8\xE9: 1\r\n"), std::string::npos) << "Секций: 1 in CP1251";
  EXPECT_NE(ReadFile(File("Tambrel.config")).find("Name=" + name1251 + "\r\n"), std::string::npos);
}

// The plug-in folder's name is not in the scripts' code page: paths stay
// in the file system's encoding, so the plug-in still finds its files.
TEST_F(EndToEnd, NonAsciiFolderWorksUnderAnyCodePage) {
  const std::string folder = dir_.File("Сценарии") + "/";
  WriteFile(folder + "s.js", "function EventRaised(t, d) { KX.DoAction(t, d); return 1; }\n");
  WriteFile(folder + "Tambrel.config", "[x]\nName=S\nLanguage=JScript\nFileName=s.js\n");
  WriteFile(folder + "Tambrel.log", "0 10\r\n");
  const HostRun run = HostIn(folder, {"--event", "Tick", "1"}, {{"KX_CODEPAGE", "CP1251"}});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(run.doActions, (std::vector<std::string>{"PluginInit\tauto", "Tick\t1", "BeforeUnload\tauto"}));
  EXPECT_NE(ReadFile(folder + "Tambrel.log").find(" 10 \xD1\xE5\xEA\xF6\xE8\xE9: 1\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder + "Tambrel.config").find("FileName=($PluginDir)/s.js\r\n"), std::string::npos);
}

// What a Windows editor saves: CR-only lines, or UTF-16 with a byte-order
// mark. The scripts run and the list is written back as it was read.
TEST_F(EndToEnd, ConfigFromAnotherEditorKeepsItsScriptsAndEncoding) {
  WriteFile(File("s.js"), "function EventRaised(t, d) { KX.DoAction(t, d); return 1; }\n");
  const std::string keys = "[x]\rName=S\rLanguage=JScript\rFileName=s.js\rLogErr=1\r";
  std::string utf16 = "\xFF\xFE";
  for (char c : keys) {
    utf16 += c;
    utf16 += '\0';
  }
  for (const std::string& config : {keys, utf16}) {
    WriteFile(File("Tambrel.config"), config);
    const HostRun run = Host({"--event", "Tick", "1"});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.doActions, (std::vector<std::string>{"PluginInit\tauto", "Tick\t1", "BeforeUnload\tauto"}));
    const std::string written = ReadFile(File("Tambrel.config"));
    EXPECT_EQ(written.substr(0, 2) == "\xFF\xFE", config == utf16);
    EXPECT_NE(written.find(config == utf16 ? std::string("L\0o\0g\0E\0r\0r\0=\0" "1", 15) : "LogErr=1\r\n"),
              std::string::npos);
  }
}

// A conversion that fails in the script never reaches the host as data.
TEST_F(EndToEnd, ArgumentThatCannotBeTextIsTheScriptsErrorNotTheHostsData) {
  WriteFile(File("s.js"),
            "function EventRaised(t, d) {\n"
            "  var o = { toString: function () { throw new Error('no text'); } };\n"
            "  if (t == 'Tick') KX.DoAction('DeleteFile', o);\n"
            "  return 1;\n}\n");
  WriteFile(File("Tambrel.config"), "[x]\nName=S\nLanguage=JScript\nFileName=s.js\nLogErr=1\n");
  const HostRun run = Host({"--event", "Tick", "1"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(run.doActions.empty()) << run.doActions[0];
  const auto report = CrLfLines(ReadFile(File("s.error.log")));
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[1], "JScript runtime error (5022)");
  EXPECT_EQ(report[2], "no text");
}

// A host killed while a script runs finds its log on disk up to then: the
// level window and every entry made.
TEST_F(EndToEnd, KilledHostLeavesTheLogWrittenSoFar) {
  WriteFile(File("s.js"), "function EventRaised(t, d) { if (t == 'Spin') for (;;) {} return 1; }\n");
  WriteFile(File("Tambrel.config"), "[x]\nName=S\nLanguage=JScript\nFileName=s.js\n");
  WriteFile(File("Tambrel.log"), "0 100\r\n");
  const HostRun run = Host({"--event", "Tick", "1", "--event", "Spin", "1"}, {}, {"timeout", "-s", "KILL", "2"});
  // timeout kills its own process group, itself included.
  EXPECT_EQ(run.status, -1) << "the host ends by the signal";
  const std::string log = ReadFile(File("Tambrel.log"));
  EXPECT_EQ(log.rfind("0 100\r\n", 0), 0u) << log;
  EXPECT_NE(log.find(" 100 Interface EventRaised - Type: Spin, Data: 1\r\n"), std::string::npos) << log;
  // The next session keeps the window.
  ASSERT_EQ(Host({}).status, 0);
  EXPECT_EQ(CrLfLines(ReadFile(File("Tambrel.log")))[0], "0 100");
}

// Scripts that recurse without end, eat memory, throw what is no Error or
// call what does not exist: each fails as its own script error, and the
// host runs to the end.
TEST_F(EndToEnd, HostileScriptsNeitherHangNorKillTheHost) {
  const std::pair<const char*, const char*> scripts[] = {
      {"recurse.js", "function EventRaised(t, d) { return arguments.callee(t, d); }\n"},
      {"memory.js", "function EventRaised(t, d) {\n  for (;;) t += t;\n}\n"},
      {"throw.js", "function EventRaised(t, d) { throw 42; }\n"},
      {"method.js", "var o = {};\nfunction EventRaised(t, d) {\n  o.foo();\n  return 1;\n}\n"},
      {"syntax.js", "function EventRaised(t, d) {\n  if (t == 'x' {\n}\n"},
      {"text.js", "function EventRaised(t, d) {\n  return KX.DoAction({ toString: function () { throw 1; } }, d);\n}\n"},
  };
  std::string config;
  for (const auto& [file, code] : scripts) {
    WriteFile(File(file), code);
    config += std::string("[s]\nName=") + file + "\nLanguage=JScript\nFileName=" + file + "\n";
  }
  WriteFile(File("Tambrel.config"), config + "[cut");
  WriteFile(File("Tambrel.log"), "150 150\r\n");
  const HostRun run = Host({"--event", "Tick", "1"});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(run.doActions.empty());
  const auto sources = WithPrefix(LogEntries(), "150 JScript");
  const std::vector<std::string> expected = {
      // PluginInit, Tick, BeforeUnload for each running script; one load error.
      "runtime error (28)", "runtime error (7)", "runtime error (5022)", "runtime error (438)",
      "compilation error (1006)", "runtime error (5022)"};
  for (const std::string& e : expected)
    EXPECT_NE(std::find_if(sources.begin(), sources.end(),
                           [&](const std::string& s) { return s.find(e) != std::string::npos; }),
              sources.end())
        << e;
  const std::string written = ReadFile(File("Tambrel.config"));
  EXPECT_EQ(std::count(written.begin(), written.end(), '['), 6) << "no script for the cut header";
}

TEST_F(EndToEnd, MissingPluginFolderIsNoCrash) {
  const HostRun run = HostIn(dir_.Slashed() + "not/there/", {"--configure", "--event", "Tick", "1"});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(run.doActions.empty());
  EXPECT_FALSE(fs::exists(File("not")));
}

TEST_F(EndToEnd, IdentityValues) {
  struct Case {
    const char* language;
    const char* description;
  } const cases[] = {
      {"english", "Kestrix Scripting Plug-in (JScript, VBScript)"},
      {"russian", "Плагин для KX, для управления с помощью скриптов (JScript, VBScript)"},
      {"belarusian", "Плагин для KX, для управления с помощью скриптов (JScript, VBScript)"},
      {"Russian", "Kestrix Scripting Plug-in (JScript, VBScript)"},
  };
  for (const Case& c : cases) {
    const HostRun run = Host({"--identity", "--language", c.language});
    ASSERT_EQ(run.status, 0) << run.stderrText;
    ASSERT_EQ(run.doActions.size(), 8u);
    EXPECT_EQ(run.doActions[0], "ID: {D33A4C0E-D3E9-4043-B235-10D360E08F90}");
    EXPECT_EQ(run.doActions[1], "Name: Kestrix Scripting Plug-in");
    EXPECT_EQ(run.doActions[2], "Version: 0.1.1.1");
    EXPECT_EQ(run.doActions[3], std::string("Description: ") + c.description);
    EXPECT_EQ(run.doActions[5], "Homepage: none");
    EXPECT_EQ(run.doActions[7], "MinHostVersion: 5.0.2");
  }
  EXPECT_FALSE(fs::exists(File("Tambrel.log"))) << "identity queries start nothing";
}

}  // namespace
}  // namespace kx::tambrel
