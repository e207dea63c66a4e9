/*
 * Checks the registry that loads scripts from a config list, hands events to them and writes the
 * list back. Most tests follow one path: write script files and a config into the plug-in folder,
 * build a registry on it, raise events, then compare the host calls, the log entries and the
 * rewritten file. Where the rewritten file matters, an inner block ends the registry before the
 * file is read. Reading log entries through the fixture also closes the log and opens a fresh one,
 * so entries can be fetched once per stretch of work.
 */
#include "scripthost/CScriptHost.h"

#include <gtest/gtest.h>

#include "tests/scripthost/script_fixture.h"

namespace kx::tambrel {
namespace {

using test::kEchoScript;
using test::ReadFile;
using test::ScriptFixture;
using test::WriteFile;

class TScriptHostTest : public ScriptFixture {
 protected:
  // The fixture creates no file here, so a test that writes none starts with a missing list.
  std::string Config() const { return dir_.File("Tambrel.config"); }
};

TEST_F(TScriptHostTest, SectionsLoadInFileOrderAndAreWrittenBackNormalised) {
  Script("b.js", kEchoScript);
  Script("a.js", kEchoScript);
  WriteFile(Config(),
            "[b]\nName=Bee\nLanguage=JScript\nFileName=b.js\nLogErr=true\nAmountErrorsToStop=0\nExtra=dropped\n"
            "[a]\nAmountErrorsToStop=7\nlogerr=1\nfilename=($PluginDir)/a.js\nlanguage=JScript\nname=Ay\n");
  {
    TScriptHost registry(context_, Config());
    ASSERT_EQ(registry.Scripts().size(), 2u);
    EXPECT_EQ(registry.Scripts()[0]->Name(), "Bee");
    EXPECT_EQ(registry.Scripts()[1]->Name(), "Ay");
    for (const auto& script : registry.Scripts()) EXPECT_EQ(script->State(), TScriptState::ssRunning);
    registry.EventRaised(u"Tick", u"x");
    // Both counts are #1 because the two scripts run the same code with globals of their own; a
    // shared engine would give #2 for the second.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick|x#1", "Tick|x#1"}));
  }
  // Sections are renamed to their positions and keys get a fixed order and spelling. LogErr=true
  // is not the accepted 1 and comes back as 0, the amount 0 becomes the default 25, the unknown
  // key Extra is dropped, and a bare file name gains the ($PluginDir)/ prefix.
  EXPECT_EQ(ReadFile(Config()),
            "[0]\r\nName=Bee\r\nLanguage=JScript\r\nFileName=($PluginDir)/b.js\r\nLogErr=0\r\nAmountErrorsToStop=25\r\n"
            "\r\n"
            "[1]\r\nName=Ay\r\nLanguage=JScript\r\nFileName=($PluginDir)/a.js\r\nLogErr=1\r\nAmountErrorsToStop=7\r\n");
  EXPECT_EQ(EntriesAt(10), (std::vector<std::string>{
                               "Загрузка из файла: " + Config(),
                               "Секций: 2",
                               "Разбор секции: b",
                               "Разбор секции b завершен",
                               "Разбор секции: a",
                               "Разбор секции a завершен",
                           }));
}

TEST_F(TScriptHostTest, SettingsReadAsTheirTypesAllow) {
  // The two settings of a row are read independently. LogErr is true for 1 alone, once surrounding
  // blanks or quotes are removed, so 01 and yes are false. The amount must be a whole positive
  // number that fits an int: 2147483647 stays, while 0, -3, 12x and 99999999999 give 25.
  struct Case {
    const char* logErr;
    const char* amount;
    bool logErrRead;
    int amountRead;
  } const cases[] = {
      {"1", "7", true, 7},      {"true", "0", false, 25}, {"yes", "-3", false, 25}, {"01", "abc", false, 25},
      {"", "", false, 25},      {"0", "2147483647", false, 2147483647},           {" 1 ", "99999999999", true, 25},
      {"\"1\"", "12x", true, 25},
  };
  std::string text;
  // One section per row in a single file, so the script at index i belongs to row i.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "[s" + std::to_string(i) + "]\nName=n\nLogErr=" + cases[i].logErr + "\nAmountErrorsToStop=" +
            cases[i].amount + "\n";
  WriteFile(Config(), text);
  TScriptHost registry(context_, Config());
  ASSERT_EQ(registry.Scripts().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(registry.Scripts()[i]->LogErr(), cases[i].logErrRead) << cases[i].logErr;
    EXPECT_EQ(registry.Scripts()[i]->AmountErrorsToStop(), cases[i].amountRead) << cases[i].amount;
  }
}

TEST_F(TScriptHostTest, BrokenEntriesStayInTheListWithTheirSettings) {
  // The first section has neither language nor file. The names dup and DUP differ in case alone,
  // yet must stay two scripts and not merge into one.
  WriteFile(Config(), "[only name]\nName=Ghost\n[dup]\nName=One\n[DUP]\nName=Two\n");
  {
    TScriptHost registry(context_, Config());
    ASSERT_EQ(registry.Scripts().size(), 3u);
    EXPECT_EQ(registry.Scripts()[2]->Name(), "Two");
    for (const auto& script : registry.Scripts()) EXPECT_EQ(script->State(), TScriptState::ssNotStarted);
  }
  // The new names 0, 1 and 2 are unique, so the sections that shared a name can be told apart when
  // the list is read again.
  const IniFile written = IniFile::Load(Config());
  ASSERT_EQ(written.SectionNames(), (std::vector<std::string>{"0", "1", "2"}));
  // An empty file name also gets the folder prefix, which leaves the bare folder in the list.
  EXPECT_EQ(written.ReadString("0", "FileName"), "($PluginDir)/");
  EXPECT_EQ(written.ReadString("0", "Language"), "");
  EXPECT_EQ(written.ReadString("2", "Name"), "Two");
}

TEST_F(TScriptHostTest, MissingConfigGivesAnEmptyListAndAnEmptyFile) {
  {
    TScriptHost registry(context_, Config());
    EXPECT_TRUE(registry.Scripts().empty());
    // An event with no scripts to take it must pass without error.
    registry.EventRaised(u"Tick", u"x");
  }
  EXPECT_TRUE(test::fs::exists(Config()));
  EXPECT_EQ(ReadFile(Config()), "");
  EXPECT_EQ(EntriesAt(10), (std::vector<std::string>{"Загрузка из файла: " + Config(), "Секций: 0"}));
}

TEST_F(TScriptHostTest, EventsGoToEveryScriptInOrderDespiteFailures) {
  Script("echo.js", kEchoScript);
  Script("fail.js", "function EventRaised(t, d) { throw 'no'; }\n");
  WriteFile(Config(),
            "[1]\nName=First\nLanguage=JScript\nFileName=echo.js\n"
            "[2]\nName=Failing\nLanguage=JScript\nFileName=fail.js\n"
            "[3]\nName=Missing\nLanguage=JScript\nFileName=none.js\n"
            "[4]\nName=Last\nLanguage=JScript\nFileName=echo.js\n");
  TScriptHost registry(context_, Config());
  // Called for its effect: it discards what loading has logged, so the check at level 50 sees the
  // event alone.
  Entries();
  registry.EventRaised(u"Done", u"file.zip");
  // The scripts before and after the failing and the missing one each get the event once.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Done|file.zip#1", "Done|file.zip#1"}));
  EXPECT_EQ(registry.Scripts()[1]->Errors().size(), 1u);
  // The event is logged once for the whole list, not once per script.
  EXPECT_EQ(EntriesAt(50), (std::vector<std::string>{"TScriptKX EventRaised - Type: Done, Data: file.zip"}));
}

TEST_F(TScriptHostTest, OnChangeReachesScriptsAddedBeforeAndAfter) {
  Script("echo.js", kEchoScript);
  WriteFile(Config(), "[1]\nName=First\nLanguage=JScript\nFileName=echo.js\n");
  TScriptHost registry(context_, Config());
  std::vector<std::string> changed;
  // The handler captures a local vector that is declared after the registry and so is destroyed
  // before it. Clearing the handler later in the test also keeps it from outliving that vector.
  registry.SetOnChange([&](TScript& script) { changed.push_back(script.Name()); });
  auto added = std::make_unique<TScript>(context_);
  added->SetName("Added");
  added->SetLanguage("JScript");
  added->SetFileName("echo.js");
  // Adding takes ownership and reports no change by itself; the script is reached through the
  // registry from here on.
  registry.AddScript(std::move(added));
  // Gives "Added", the first report: the handler was set before this script joined the list.
  registry.Scripts()[1]->Load();
  // Gives "First": this script was in the list before the handler was set.
  registry.Scripts()[0]->Stop();
  registry.SetOnChange(nullptr);
  // Changes a state with no handler set, so the list of names must not grow.
  registry.Scripts()[0]->Start();
  EXPECT_EQ(changed, (std::vector<std::string>{"Added", "First"}));
  // An index past the end is ignored. Removing index 0 then moves the added script from 1 to 0.
  registry.DeleteScript(5);
  registry.DeleteScript(0);
  ASSERT_EQ(registry.Scripts().size(), 1u);
  EXPECT_EQ(registry.Scripts()[0]->Name(), "Added");
}

TEST_F(TScriptHostTest, ListThatCannotBeReadIsLoggedAndLeftAlone) {
  // A folder where the list should be: nothing can be read from it, and
  // nothing is written over it.
  const std::string blocked = dir_.File("blocked");
  // The inner folder makes the blocked one non-empty, and finding it afterwards shows that nothing
  // took its place.
  test::fs::create_directories(blocked + "/inside");
  { TScriptHost registry(context_, blocked); }
  EXPECT_TRUE(test::fs::is_directory(blocked + "/inside"));
  const auto entries = EntriesAt(1);
  ASSERT_FALSE(entries.empty());
  // Just the first entry is compared, as more entries of level 1 can follow the message.
  EXPECT_EQ(entries[0], "Ошибка: Cannot open file \"" + blocked + "\"");
  // A failed write must not leave a temporary file behind in the plug-in folder.
  for (const auto& entry : test::fs::directory_iterator(dir_.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// Scripts whose error logs would share a name (x.js and x.vbs in one
// folder, one file listed twice) each keep a log of their own.
TEST_F(TScriptHostTest, ScriptsWithOneStemKeepTheirOwnErrorLogs) {
  const char* failing = "function EventRaised(t, d) { return missing(); }\n";
  Script("x.js", failing);
  Script("x.vbs", failing);
  Script("a/x.js", failing);
  std::string config;
  // The repeated x.js and the repeated section name [s] are intended: the list still has to give
  // five separate scripts.
  for (const char* file : {"x.js", "x.vbs", "x.js", "($PluginDir)/a/x.js", "x.js"})
    config += std::string("[s]\nName=") + file + "\nLanguage=JScript\nLogErr=1\nFileName=" + file + "\n";
  WriteFile(Config(), config);
  TScriptHost registry(context_, Config());
  ASSERT_EQ(registry.Scripts().size(), 5u);
  // Names are given in list order. The first x.js takes the stem, x.error.log. For x.vbs that is
  // taken, so the full file name is used, and the second x.js likewise gets x.js.error.log. The
  // script in folder a has no rival there and keeps the plain form. The last x.js finds both forms
  // taken and gets the number 2.
  const std::vector<std::string> expected = {dir_.File("x.error.log"), dir_.File("x.vbs.error.log"),
                                             dir_.File("x.js.error.log"), dir_.File("a/x.error.log"),
                                             dir_.File("x.2.error.log")};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(registry.Scripts()[i]->ErrorLogFileName(), expected[i]) << i;
  registry.EventRaised(u"Tick", u"1");
  for (const std::string& log : expected) {
    const auto lines = test::CrLfLines(ReadFile(log));
    // A script error's report has six lines and an empty one after it. A log shared by two
    // scripts, or a lost report, would change the count.
    EXPECT_EQ(lines.size(), 7u) << log << ": one report each";
  }
}

TEST_F(TScriptHostTest, ReadOnlyListIsNotReplaced) {
  Script("a.js", kEchoScript);
  const std::string text = "[a]\nName=Mine\nLanguage=JScript\nFileName=a.js\n";
  WriteFile(Config(), text);
  // Takes the write permission from the owner too. Reading still works, so the script loads and
  // just the writing back has to fail.
  test::fs::permissions(Config(), test::fs::perms::owner_read | test::fs::perms::group_read);
  { TScriptHost registry(context_, Config()); }
  // The section is still called [a] and the line ends are still LF, so the normalised form did not
  // reach the file.
  EXPECT_EQ(ReadFile(Config()), text);
  const auto entries = EntriesAt(1);
  ASSERT_FALSE(entries.empty());
  // Compares the start of the message and leaves its remainder open. Being the first entry of
  // level 1, it also shows that reading raised no error before.
  EXPECT_EQ(entries[0].rfind("Ошибка: Cannot create file", 0), 0u) << entries[0];
}

// What an editor on another system saves: the list survives the round trip
// through the plug-in in the encoding and with the scripts it had.
TEST_F(TScriptHostTest, ListInAnyLineEndOrUnicodeIsReadAndWrittenBackAsRead) {
  Script("a.js", kEchoScript);
  const std::string keys = "[x]|Name=A|Language=JScript|FileName=a.js|LogErr=1|AmountErrorsToStop=3|";
  // Each | in the keys stands for a line end, so one text serves CR, LF and CR LF.
  auto withEnds = [&](const std::string& end) {
    std::string out;
    for (char c : keys) out += c == '|' ? end : std::string(1, c);
    return out;
  };
  // Works for ASCII text alone, where one byte of each pair is zero: "[" (5B) becomes 5B 00 in
  // little-endian order and 00 5B in big-endian order. The byte-order mark comes first.
  auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
      out += bigEndian ? '\0' : c;
      out += bigEndian ? c : '\0';
    }
    return out;
  };
  // The line ends become CR LF whatever was read; the encoding and its byte-order mark are what
  // has to survive.
  const std::string normal =
      "[0]\r\nName=A\r\nLanguage=JScript\r\nFileName=($PluginDir)/a.js\r\nLogErr=1\r\nAmountErrorsToStop=3\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string written;
  } const cases[] = {
      {"CR", withEnds("\r"), normal},
      {"LF", withEnds("\n"), normal},
      {"UTF-8 BOM", "\xEF\xBB\xBF" + withEnds("\r\n"), "\xEF\xBB\xBF" + normal},
      {"UTF-16 LE", utf16(withEnds("\r\n"), false), utf16(normal, false)},
      {"UTF-16 BE", utf16(withEnds("\r"), true), utf16(normal, true)},
  };
  // The rows share one path, so the registry's inner block must end before the file is compared
  // and then overwritten by the next row.
  for (const Case& c : cases) {
    WriteFile(Config(), c.bytes);
    {
      TScriptHost registry(context_, Config());
      ASSERT_EQ(registry.Scripts().size(), 1u) << c.what;
      EXPECT_EQ(registry.Scripts()[0]->State(), TScriptState::ssRunning) << c.what;
      EXPECT_EQ(registry.Scripts()[0]->AmountErrorsToStop(), 3) << c.what;
    }
    EXPECT_EQ(ReadFile(Config()), c.written) << c.what;
  }
}

TEST_F(TScriptHostTest, LinkedListKeepsItsLinkAndCutHeaderAddsNoScript) {
  Script("a.js", kEchoScript);
  test::fs::create_directories(dir_.Path() / "conf");
  // The text stops inside a header with no closing bracket. It must not count as a section, so one
  // script is expected, not two.
  WriteFile(dir_.File("conf/list"), "[a]\nName=A\nLanguage=JScript\nFileName=a.js\n[1");
  // The target is relative and is resolved from the folder of the link, which is the plug-in
  // folder.
  test::fs::create_symlink("conf/list", Config());
  {
    TScriptHost registry(context_, Config());
    EXPECT_EQ(registry.Scripts().size(), 1u);
  }
  // Replacing the path itself would turn the link into a plain file; the new text has to land in
  // the file it points to.
  EXPECT_TRUE(test::fs::is_symlink(Config()));
  EXPECT_EQ(ReadFile(dir_.File("conf/list")).rfind("[0]\r\nName=A\r\n", 0), 0u);
}

}  // namespace
}  // namespace kx::tambrel
