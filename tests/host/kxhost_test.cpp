// kxhost end to end: the real binary drives the test plug-in, which logs
// every call it receives (see tests/host/testplugin/testplugin.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace kx::test {
namespace {

// The paths are macros supplied by the build. The current folder is read once at start-up;
// children run without a folder of their own are expected to use it.
const std::string kHost = KXHOST_PATH;
const std::string kPlugin = KXTESTPLUGIN_PATH;
const std::string kNoExport = KXNOEXPORT_PATH;
const std::string kCwd = std::filesystem::current_path().string();

// Listed in the order in which the host calls them, which is also the order of the lines printed
// by --identity.
const char* const kIdentityCalls[] = {"GetID",       "GetName",     "GetVersion",     "GetDescription",
                                      "GetEmail",    "GetHomepage", "GetLegalNotice", "GetMinHostVersion"};

// A last line without a line break still counts, and an empty text gives no lines. A carriage
// return would stay in its line and make a comparison fail.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The DoAction lines the test plug-in prints in PluginInit.
std::vector<std::string> InitLines(const std::string& pluginDir, const std::string& tempDir) {
  // Two pairs of question and echo: the plug-in asks for a folder, then sends the answer back as a
  // second action, which makes the answer visible in the output.
  return {"DoAction\tGetPluginDir\t", "DoAction\tPluginDir\t" + pluginDir, "DoAction\tGetTempDir\t",
          "DoAction\tTempDir\t" + tempDir};
}

class KxhostTest : public ::testing::Test {
 protected:
  // Runs kxhost with `args`, the plug-in's log in log_.
  ProcessResult Run(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                    const std::string& input = {}, const std::string& cwd = {}) {
    // args and env are taken by value, so the program name and the variables can be added without
    // touching the caller's copies.
    args.insert(args.begin(), kHost);
    env["KX_TESTPLUGIN_LOG"] = log_.Path();
    // emplace keeps a TMPDIR given by the caller. Otherwise it is fixed to /tmp, so that the
    // expected "/tmp/" does not depend on the machine.
    env.emplace("TMPDIR", "/tmp");
    return RunProcess(args, env, input, cwd);
  }
  std::vector<std::string> Log() const { return Lines(log_.Read()); }

  // One log serves all runs of a test, and entries pile up across them. A test that runs the host
  // more than once must skip, count or clear the earlier ones.
  TempFile log_;
};

TEST_F(KxhostTest, IdentityPrintsEightEscapedValuesAndNeverInitialises) {
  const std::string english =
      "ID: {4F1C2A7E-9B3D-4E6A-8C51-0D2E7F9A1B36}\n"
      "Name: kxhost test plug-in\n"
      "Version: 1.2.3\n"
      "Description: Test plug-in for kxhost\n"
      "Email: tests@example.org\n"
      "Homepage: https://example.org/kxhost\n"
      "LegalNotice: Free to use.\\nNo\\twarranty.\n"
      "MinHostVersion: 1.0\n";
  ProcessResult r = Run({"--identity", kPlugin});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, english);

  // The same library given twice makes two instances, numbered 1 and 2 in the log, and two blocks
  // of output with an empty line between them. For "belarusian" the plug-in answers in Russian.
  r = Run({"--identity", "--language", "belarusian", kPlugin, kPlugin});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string russian = english;
  // 23 is the length of the English text being replaced.
  russian.replace(russian.find("Test plug-in for kxhost"), 23, "Тестовый модуль для kxhost");
  EXPECT_EQ(r.out, russian + "\n" + russian);

  std::vector<std::string> expected;
  for (const char* instance : {"1", "2"}) expected.push_back(std::string(instance) + " RegisterPlugIn");
  for (const char* instance : {"1", "2"})
    for (const char* call : kIdentityCalls) expected.push_back(std::string(instance) + " " + call);
  for (const char* instance : {"1", "2"}) expected.push_back(std::string(instance) + " Destroyed");
  std::vector<std::string> log = Log();
  // The first run left ten entries: RegisterPlugIn, the eight identity calls and Destroyed. The
  // expected list has no PluginInit and no BeforeUnload, which shows that identity mode skips
  // both.
  log.erase(log.begin(), log.begin() + 10);  // the first run's
  EXPECT_EQ(log, expected);
}

TEST_F(KxhostTest, EveryCallGoesToEachPlugInInLoadOrder) {
  const ProcessResult r = Run({"--configure", "--event", "a", "1", "--event", "b", "2", kPlugin, kPlugin});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected;
  // Adds one call for instance 1 and then for instance 2, the pattern of every stage except the
  // identity calls, which run through all eight for one instance first.
  const auto each = [&](const std::string& call) {
    for (const char* instance : {"1 ", "2 "}) expected.push_back(instance + call);
  };
  each("RegisterPlugIn");
  for (const char* instance : {"1 ", "2 "})  // identity: all of one plug-in, then the next
    for (const char* call : kIdentityCalls) expected.push_back(instance + std::string(call));
  for (const char* call : {"PluginInit", "PluginConfigure", "EventRaised a", "EventRaised b", "BeforeUnload",
                           "Destroyed"})
    each(call);
  EXPECT_EQ(Log(), expected);

  std::vector<std::string> out = InitLines(kCwd + "/plugins/", "/tmp/");
  const std::vector<std::string> init = out;
  // The four lines appear twice in a row because the first plug-in finishes its PluginInit before
  // the second one starts.
  out.insert(out.end(), init.begin(), init.end());
  // Event a reaches both plug-ins before event b is raised.
  for (const char* e : {"DoAction\ta\t1", "DoAction\ta\t1", "DoAction\tb\t2", "DoAction\tb\t2"}) out.push_back(e);
  EXPECT_EQ(Lines(r.out), out);
}

TEST_F(KxhostTest, OutputEscapesFieldsAndCarriesAnswers) {
  // "some/../dir" must come out resolved, absolute and with a final slash. The answer given for
  // GetTempDir wins over --temp-dir, so /over/ is expected and /var/tmp appears nowhere.
  const ProcessResult r = Run({"-q", "--plugin-dir", "some/../dir", "--temp-dir", "/var/tmp",
                               "--answer", "Ping=pong\tback", "--answer", "GetTempDir=/over/",
                               "--event", "t\tab", "a\\b\r\nc",
                               "--event", "ask", "Ping\tx",
                               "--event", "ask", "Unknown\t",
                               kPlugin});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");  // --quiet
  std::vector<std::string> expected = InitLines(kCwd + "/dir/", "/over/");
  // Tabs, line breaks and backslashes within a field are escaped, so the real tabs always separate
  // fields. The data of "ask" holds an action and its parameters around a tab; the plug-in
  // performs that action and echoes the reply as Answer, which is empty for an unknown action.
  for (const char* line : {"DoAction\tt\\tab\ta\\\\b\\r\\nc", "DoAction\tPing\tx", "DoAction\tAnswer\tpong\\tback",
                           "DoAction\tUnknown\t", "DoAction\tAnswer\t"})
    expected.push_back(line);
  EXPECT_EQ(Lines(r.out), expected);
}

// A bare file name is a file in the current folder, not a search of the
// library path; the default plug-in folder is relative to it as well.
TEST_F(KxhostTest, BareLibraryNamesAndDefaultsFollowTheCurrentFolder) {
  const std::filesystem::path plugin(kPlugin);
  const std::string folder = plugin.parent_path().string();
  // The host runs in the plug-in's own folder and gets only the file name, so both the library and
  // "plugins/" must be found relative to that folder.
  const ProcessResult r = Run({"-q", plugin.filename().string()}, {}, {}, folder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out), InitLines(folder + "/plugins/", "/tmp/"));
}

TEST_F(KxhostTest, EventsComeFromOptionsFilesAndStandardInputInOrder) {
  // Covers the line rules of an events file: the carriage return is dropped, the empty line is
  // skipped, and f2, which has no tab, gets empty data. The standard input below ends without a
  // line break, and its last event still counts.
  TempFile file("f1\tfrom file\r\n\nf2\n");
  const ProcessResult r = Run({"-q", "--event", "first", "x", "--events", file.Path(), "--events", "-",
                               "--event", "last", "y", kPlugin},
                              {}, "typed\tby hand\ntyped2");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> out = Lines(r.out);
  // Guards the removal of the four PluginInit lines, which would run past the end of a shorter
  // list.
  ASSERT_GE(out.size(), 4u);
  out.erase(out.begin(), out.begin() + 4);
  EXPECT_EQ(out, (std::vector<std::string>{"DoAction\tfirst\tx", "DoAction\tf1\tfrom file", "DoAction\tf2\t",
                                           "DoAction\ttyped\tby hand", "DoAction\ttyped2\t", "DoAction\tlast\ty"}));
}

TEST_F(KxhostTest, AnExceptionFromAPlugInIsReportedAndTheSessionGoesOn) {
  struct Case {
    std::string event, data, report;
  };
  // Three kinds of exception, each with its own wording: the platform's Exception, a standard one
  // with its text, and one of unknown type, for which no text can be shown.
  const Case cases[] = {
      {"throw", "boom", "kxhost: EventRaised of \"libkxtestplugin.so\" raised Exception \"boom\""},
      {"throw-std", "bad", "kxhost: EventRaised of \"libkxtestplugin.so\" raised an exception \"bad\""},
      {"throw-other", "", "kxhost: EventRaised of \"libkxtestplugin.so\" raised an exception of unknown type"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Run({"-q", "--event", c.event, c.data, "--event", "after", "z", kPlugin});
    // The exit code is 1 although the session went on; the event "after" in the output proves that
    // it did.
    EXPECT_EQ(r.exitCode, 1) << c.event;
    EXPECT_EQ(r.err, c.report + "\n");
    EXPECT_NE(r.out.find("DoAction\tafter\tz\n"), std::string::npos) << c.event;
  }
  const std::vector<std::string> log = Log();
  // Three runs share the log, and each must still unload and destroy its plug-in. The instance is
  // 1 each time because every run is a new process.
  EXPECT_EQ(std::count(log.begin(), log.end(), "1 BeforeUnload"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "1 Destroyed"), 3);
}

TEST_F(KxhostTest, FailuresGiveAClearMessageAndNoCrash) {
  TempFile notALibrary("just text");
  const std::string folder = std::filesystem::temp_directory_path().string();
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int exitCode;
    std::string message;
    bool initialised;  // whether PluginInit may appear in the log
  };
  // Most cases fail before PluginInit. The last two fail only at the end, when a reference is
  // still held after unloading, and so have been initialised. The message for the text file stops
  // at the colon, as the rest is the system loader's own wording.
  const Case cases[] = {
      {{"/no/such/lib.so"}, {}, 1, "cannot load \"/no/such/lib.so\": no such file", false},
      {{kPlugin, "/no/such/lib.so"}, {}, 1, "cannot load \"/no/such/lib.so\": no such file", false},
      {{notALibrary.Path()}, {}, 1, "cannot load \"" + notALibrary.Path() + "\": ", false},
      {{kNoExport}, {}, 1, "\"" + kNoExport + "\" has no export RegisterPlugIn", false},
      {{kPlugin}, {{"KX_TESTPLUGIN_FAULT", "register-null"}}, 1,
       "RegisterPlugIn of \"" + kPlugin + "\" stored no plug-in", false},
      {{"--events", "/no/such/events", kPlugin}, {}, 1, "cannot read events file \"/no/such/events\"", false},
      {{"--events", folder, kPlugin}, {}, 1, "cannot read events file \"" + folder + "\": it is a folder", false},
      {{"--bogus", kPlugin}, {}, 2, "unknown option \"--bogus\"", false},
      {{}, {}, 2, "no plug-in library given", false},
      {{kPlugin}, {{"KX_TESTPLUGIN_FAULT", "keep-host"}}, 1,
       "plug-ins still hold 1 reference(s) to the host interface after BeforeUnload", true},
      {{kPlugin}, {{"KX_TESTPLUGIN_FAULT", "keep-self"}}, 1,
       "plug-in \"libkxtestplugin.so\" still has 1 reference(s) after the host released it", true},
  };
  for (const auto& c : cases) {
    // Empties the log so that the counts below belong to this case alone.
    std::filesystem::resize_file(log_.Path(), 0);
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = Run(args, c.env);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
    EXPECT_NE(r.err.find("kxhost: " + c.message), std::string::npos) << r.err;
    // PluginInit prints its DoAction lines at once, so output is expected exactly when the plug-in
    // was initialised.
    EXPECT_EQ(r.out.empty(), !c.initialised) << c.message;
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "1 PluginInit"), c.initialised ? 1 : 0) << c.message;
    // A plug-in that was created is released; the one that keeps itself is not.
    const bool created = std::count(log.begin(), log.end(), "1 RegisterPlugIn") == 1;
    // count comes first because at throws when the variable is not set.
    const bool keepsItself = c.env.count("KX_TESTPLUGIN_FAULT") && c.env.at("KX_TESTPLUGIN_FAULT") == "keep-self";
    if (created && !keepsItself) {
      EXPECT_EQ(log.back(), "1 Destroyed") << c.message;
    }
  }
}

TEST_F(KxhostTest, PlugInTextGoesThroughTheConfiguredCodePage) {
  struct Case {
    std::string codePage, echoed, err;
  };
  // A character missing from the code page comes back as one question mark: CP1251 has Жук but not
  // ü or ß, CP1252 the reverse, and neither has 漢. An empty name means UTF-8. An unknown name
  // falls back to UTF-8 with a warning that -q does not suppress, and the exit code stays 0.
  const Case cases[] = {
      {"", "Grüße Жук € 漢", ""},
      {"CP1251", "Gr??e Жук € ?", ""},
      {"CP1252", "Grüße ??? € ?", ""},
      {"NOPE", "Grüße Жук € 漢", "kx: unknown code page \"NOPE\" in KX_CODEPAGE; using UTF-8\n"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Run({"-q", "--event", "ansi", "Grüße Жук € 漢", kPlugin}, {{"KX_CODEPAGE", c.codePage}});
    EXPECT_EQ(r.exitCode, 0) << c.codePage << r.err;
    EXPECT_NE(r.out.find("DoAction\tAnsi\t" + c.echoed + "\n"), std::string::npos) << c.codePage << r.out;
    EXPECT_EQ(r.err, c.err) << c.codePage;
  }
}

TEST_F(KxhostTest, HelpAndProgressGoWhereTheyBelong) {
  ProcessResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // rfind with position 0 can match only at the start, so this tests that the output begins with
  // the usage line.
  EXPECT_EQ(r.out.rfind("Usage: kxhost [OPTIONS] PLUGIN.so...\n", 0), 0u);
  EXPECT_NE(r.out.find("MinHostVersion"), std::string::npos);

  // Run without -q, so progress is reported. It must go to the error stream alone, leaving the
  // standard output with nothing but the DoAction lines.
  r = Run({"--event", "result", "kept", kPlugin});
  EXPECT_EQ(r.exitCode, 0);
  const std::vector<std::string> err = Lines(r.err);
  const std::vector<std::string> expected = {
      "kxhost: loaded \"libkxtestplugin.so\": kxhost test plug-in 1.2.3 {4F1C2A7E-9B3D-4E6A-8C51-0D2E7F9A1B36}",
      "kxhost: PluginInit -> libkxtestplugin.so",
      "kxhost: EventRaised(\"result\", \"kept\") -> libkxtestplugin.so",
      "kxhost: EventRaised of \"libkxtestplugin.so\" stored the result \"kept\"",
      "kxhost: BeforeUnload -> libkxtestplugin.so",
  };
  EXPECT_EQ(err, expected);
  EXPECT_EQ(Lines(r.out), InitLines(kCwd + "/plugins/", "/tmp/"));
}

}  // namespace
}  // namespace kx::test
