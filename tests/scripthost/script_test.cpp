/*
 * Runs small scripts through TScript and checks four things a host can observe: the script's
 * state, its recorded errors, the log entries by level, and the calls that reach the host through
 * KX. Each test writes a script file into the fixture's plug-in folder, loads it from settings
 * given as Key=Value lines, raises events, then reads the calls and log entries back. Reading the
 * calls also empties them, so every expectation covers only what happened since the previous read.
 * The tests that change the control's default memory limit or timeout do so before Load, because
 * those defaults are static and shared by the whole process.
 */
#include "scripthost/CScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "tests/scripthost/script_fixture.h"
#include "scripthost/CScriptControl.h"

namespace kx::tambrel {
namespace {

using test::kEchoScript;
using test::ReadFile;
using test::ScriptFixture;

using State = TScriptState;

class TScriptTest : public ScriptFixture {};

// Runs each way a load can fail before or after the code is read: the file is missing, EventRaised
// is absent or not a function, or it takes the wrong number of parameters. The names are
// case-sensitive, so a function called eventraised does not count. A global with the right name
// but the value 1 is reported just like a missing one.
TEST_F(TScriptTest, FailuresThatTheLoaderRaisesTakeTheLevel10Path) {
  struct Case {
    // Null leaves the file unwritten and the FileName key to the case itself. An empty string is
    // different: the file exists but has no code, so the load gets as far as looking for
    // EventRaised.
    const char* file;  // null: no file
    const char* keys;
    std::string message;
  } const cases[] = {
      {nullptr, "FileName=missing.js", "Не найден файл: ($PluginDir)/missing.js"},
      {nullptr, "", "Не найден файл: ($PluginDir)/"},
      {"function eventraised(a, b) { return 1; }", "", "В скрипте не найдена функция EventRaised"},
      {"var EventRaised = 1;", "", "В скрипте не найдена функция EventRaised"},
      {"", "", "В скрипте не найдена функция EventRaised"},
      {"function EventRaised(a, b, c) { return 1; }", "", "Количество параметров функции EventRaised не равно 2"},
      {"function EventRaised(a) { return 1; }", "", "Количество параметров функции EventRaised не равно 2"},
  };
  for (const Case& c : cases) {
    if (c.file) Script("a.js", c.file);
    // Language is valid in every case, so the failure can only come from the file or the entry
    // point. With empty keys and no file there is no FileName at all, and the message then names
    // the bare folder, "($PluginDir)/".
    std::string keys = std::string("Name=Broken\nLanguage=JScript\n") + c.keys;
    if (c.file) keys += "FileName=a.js\n";
    auto script = Load(keys);
    EXPECT_EQ(script->State(), State::ssNotStarted) << c.message;
    ASSERT_EQ(script->Errors().size(), 1u) << c.message;
    const TError& error = *script->Errors()[0];
    // Number 0 marks a failure that did not come from the script control; errors the control
    // reports carry a nonzero number. The same split decides between log levels 10 and 150.
    EXPECT_EQ(error.Number, 0);
    EXPECT_EQ(WideToUtf8(error.Source), c.message);
    EXPECT_GT(error.Time, 40000.0);
    const auto level10 = EntriesAt(10);
    ASSERT_EQ(level10.size(), 1u) << c.message;
    EXPECT_EQ(level10[0], "Ошибка при разборе скрипта Broken: " + c.message);
    EXPECT_TRUE(EntriesAt(150).empty());
  }
}

// A language the control does not know, or none, fails the load as the
// loader's own failures do: no script-control number, the level-10 entry.
TEST_F(TScriptTest, UnknownOrMissingLanguageTakesTheLevel10Path) {
  Script("a.js", "function EventRaised(t, d) { return 1; }\n");
  for (const char* keys : {"Name=S\nFileName=a.js\nLanguage=Klingon", "Name=S\nFileName=a.js"}) {
    auto script = Load(keys);
    EXPECT_EQ(script->State(), State::ssNotStarted) << keys;
    ASSERT_EQ(script->Errors().size(), 1u) << keys;
    EXPECT_EQ(script->Errors()[0]->Number, 0);
    EXPECT_EQ(WideToUtf8(script->Errors()[0]->Source), "Invalid property value");
    EXPECT_EQ(EntriesAt(10), (std::vector<std::string>{"Ошибка при разборе скрипта S: Invalid property value"}));
    EXPECT_TRUE(EntriesAt(150).empty());
  }
}

// The entry point may be a global variable holding a function.
TEST_F(TScriptTest, EventRaisedHeldByAVariableIsTheEntryPoint) {
  // The variable passes the same check that rejects "var EventRaised = 1;" because its value is a
  // function with two parameters. The event Tick with data 1 then reaches the host as "Tick|1".
  Script("v.js", "var EventRaised = function (t, d) { KX.DoAction(t, d); return 0; };\n");
  auto script = Load("Name=V\nLanguage=JScript\nFileName=v.js");
  ASSERT_EQ(script->State(), State::ssRunning);
  script->EventRaised(u"Tick", u"1");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick|1"}));
}

// A script control whose engine cannot start ends the load in ssNotStarted
// with the failure recorded; nothing ends the process.
TEST_F(TScriptTest, ControlThatCannotStartLeavesTheScriptNotStarted) {
  Script("a.js", "function EventRaised(t, d) { return 1; }\n");
  const std::size_t saved = TScriptControl::DefaultMemoryLimit();
  // The limit has to be lowered before Load and put back right after it. The Reload at the end
  // depends on that: it succeeds only because the usual limit is in force again, with the same
  // file and settings.
  TScriptControl::SetDefaultMemoryLimit(4096);
  auto script = Load("Name=S\nLanguage=JScript\nFileName=a.js");
  TScriptControl::SetDefaultMemoryLimit(saved);
  EXPECT_EQ(script->State(), State::ssNotStarted);
  ASSERT_EQ(script->Errors().size(), 1u);
  EXPECT_EQ(script->Errors()[0]->Number, 0);
  const auto level10 = EntriesAt(10);
  ASSERT_EQ(level10.size(), 1u);
  // rfind with position 0 tests for a prefix. The rest of the message is left open, as it
  // describes why the engine failed to start.
  EXPECT_EQ(level10[0].rfind("Ошибка при разборе скрипта S: ", 0), 0u) << level10[0];
  script->Reload();
  EXPECT_EQ(script->State(), State::ssRunning) << "a later load under the usual cap works";
}

// Covers code that does not compile and code that fails while its top level runs during the load.
// Both leave the script in ssNotStarted, but with a nonzero number and a line. The spelling
// "jscript" in the second case shows that language names ignore case.
TEST_F(TScriptTest, ErrorsTheControlReportsTakeTheLevel150Path) {
  struct Case {
    const char* code;
    const char* language;
    const char* source;
    int line;
    const char* text;
  } const cases[] = {
      {"var a = 1;\nvar b = (;\nfunction EventRaised(t, d) { return 1; }\n", "JScript",
       "JScript compilation error", 2, "var b = (;"},
      {"var a = 1;\n\nnothingHere.x = 1;\nfunction EventRaised(t, d) { return 1; }\n", "jscript",
       "JScript runtime error", 3, ""},
      // The engine ran out of its memory while the code ran.
      {"var a = [];\nwhile (true) a.push('x' + a.length);\nfunction EventRaised(t, d) { return 1; }\n", "JScript",
       "JScript runtime error", 2, ""},
  };
  // A small cap, so the script that runs out of memory does so quickly.
  const std::size_t savedLimit = TScriptControl::DefaultMemoryLimit();
  // 16 << 20 is 16,777,216: enough for the engine to start, unlike the 4096 used above, yet soon
  // filled by the endless push.
  TScriptControl::SetDefaultMemoryLimit(std::size_t{16} << 20);
  for (const Case& c : cases) {
    Script("a.js", c.code);
    auto script = Load(std::string("Name=S\nFileName=a.js\nLanguage=") + c.language);
    EXPECT_EQ(script->State(), State::ssNotStarted) << c.code;
    ASSERT_EQ(script->Errors().size(), 1u);
    const TError& error = *script->Errors()[0];
    EXPECT_NE(error.Number, 0);
    EXPECT_EQ(WideToUtf8(error.Source), c.source);
    EXPECT_EQ(error.Line, c.line);
    // Only the compile error carries the text of its source line; for run-time errors Text is
    // empty, and the log entry built from it ends after "в строке ".
    EXPECT_EQ(WideToUtf8(error.Text), c.text);
    // No event was being handled during the load, so the error has no event type. That is also why
    // three entries are logged here, where an error inside an event logs six.
    EXPECT_TRUE(error.EventType.empty());
    const auto level150 = EntriesAt(150);
    ASSERT_EQ(level150.size(), 3u) << c.code;
    EXPECT_EQ(level150[0], std::string(c.source) + " (" + std::to_string(error.Number) + ")");
    // For the first case this entry is the description followed by " в строке var b = (;", and the
    // next one begins "Строка 2".
    EXPECT_EQ(level150[1], WideToUtf8(error.Description) + " в строке " + c.text);
    EXPECT_EQ(level150[2], "Строка " + std::to_string(c.line) + ", столбец " + std::to_string(error.Column));
  }
  TScriptControl::SetDefaultMemoryLimit(savedLimit);
  EXPECT_TRUE(EntriesAt(10).empty());
}

TEST_F(TScriptTest, LoadFailureAtTheLimitStopsTheScriptForGood) {
  // The failed load counts as an error towards AmountErrorsToStop. With a limit of 1 the script
  // therefore ends in ssErrors, not in the ssNotStarted that the same missing file gives without
  // that key.
  auto script = Load("Name=S\nLanguage=JScript\nFileName=missing.js\nAmountErrorsToStop=1");
  EXPECT_EQ(script->State(), State::ssErrors);
  // Nothing of the script was loaded, so not even the plug-in's own events
  // are run against it.
  script->EventRaised(u"PluginInit", u"auto");
  script->EventRaised(u"BeforeUnload", u"auto");
  EXPECT_EQ(script->Errors().size(), 1u);
  // Started by hand, each event fails without a script-control number.
  script->Start();
  EXPECT_EQ(script->State(), State::ssRunning);
  EXPECT_TRUE(script->Errors().empty());
  // Start emptied the errors but loaded nothing, so the event finds no script to run. That single
  // new error reaches the limit of 1 and puts the script back into ssErrors.
  script->EventRaised(u"Tick", u"1");
  ASSERT_EQ(script->Errors().size(), 1u);
  EXPECT_EQ(WideToUtf8(script->Errors()[0]->Source), "Неопознаная ошибка исполнения скрипта");
  EXPECT_EQ(script->State(), State::ssErrors);
}

// Steps run in order on one script, and each expected call depends on the ones before it. The
// number after # comes from a counter in the script's globals: two events are dropped while
// stopped, so PluginInit is #2 and not #4. The spelling pluginInit is dropped too, since the
// plug-in's own event names are matched with case.
TEST_F(TScriptTest, StateDecidesWhichEventsReachTheScript) {
  Script("echo.js", kEchoScript);
  auto script = Load("Name=Echo\nLanguage=JScript\nFileName=echo.js");
  ASSERT_EQ(script->State(), State::ssRunning);
  struct Step {
    const char* command;  // "event", "stop", "start"
    const char16_t* type;
    std::vector<std::string> calls;
    State after;
  } const steps[] = {
      {"event", u"Tick", {"Tick|d#1"}, State::ssRunning},
      {"stop", nullptr, {}, State::ssStopped},
      {"event", u"Tick", {}, State::ssStopped},
      {"event", u"pluginInit", {}, State::ssStopped},
      {"event", u"PluginInit", {"PluginInit|d#2"}, State::ssStopped},
      {"event", u"BeforeUnload", {"BeforeUnload|d#3"}, State::ssStopped},
      {"stop", nullptr, {}, State::ssStopped},
      {"start", nullptr, {}, State::ssRunning},
      {"event", u"Tock", {"Tock|d#4"}, State::ssRunning},  // globals survive Stop and Start
      {"start", nullptr, {}, State::ssRunning},
  };
  for (const Step& step : steps) {
    const std::string command = step.command;
    // The data is the same for every event, so the expected calls differ only in type and count.
    // For stop and start the type is null and is not used.
    if (command == "event") script->EventRaised(step.type, u"d");
    if (command == "stop") script->Stop();
    if (command == "start") script->Start();
    EXPECT_EQ(Calls(), step.calls) << command;
    EXPECT_EQ(script->State(), step.after) << command;
  }
  EXPECT_TRUE(script->Errors().empty());
}

TEST_F(TScriptTest, ErrorLimitStopsTheScriptAndStartEmptiesTheErrors) {
  Script("echo.js", kEchoScript);
  auto script = Load("Name=Echo\nLanguage=JScript\nFileName=echo.js\nAmountErrorsToStop=3");
  int changes = 0;
  // The handler must get the very script it was set on. It counts recorded errors as well as state
  // changes, which the total below relies on.
  script->SetOnChange([&](TScript& sender) {
    EXPECT_EQ(&sender, script.get());
    ++changes;
  });
  for (int i = 0; i < 3; ++i) {
    // Checked before each failure, so the script is seen running with 0, 1 and 2 errors; only the
    // third reaches the limit of 3.
    EXPECT_EQ(script->State(), State::ssRunning);
    script->EventRaised(u"Fail", u"x");
  }
  EXPECT_EQ(script->State(), State::ssErrors);
  EXPECT_EQ(changes, 4);  // three errors and one change of state
  script->EventRaised(u"Tick", u"x");
  EXPECT_TRUE(Calls().empty());
  // BeforeUnload still runs in ssErrors, while the Tick before it was dropped. The three failing
  // events took counts 1 to 3 and Tick took none, hence #4.
  script->EventRaised(u"BeforeUnload", u"auto");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"BeforeUnload|auto#4"}));
  // Errors of the plug-in's own events still count, past the limit.
  script->EventRaised(u"PluginInit", u"fail");
  ASSERT_EQ(script->Errors().size(), 4u);
  EXPECT_EQ(script->Errors()[3]->EventType, u"PluginInit");
  const TError& error = *script->Errors()[2];
  EXPECT_EQ(WideToUtf8(error.Source), "JScript runtime error");
  EXPECT_EQ(error.Line, 4);
  EXPECT_EQ(error.EventType, u"Fail");
  EXPECT_EQ(error.EventData, u"x");
  // Start: no reload, no event, the count of the script's globals goes on.
  script->Start();
  EXPECT_EQ(script->State(), State::ssRunning);
  EXPECT_TRUE(script->Errors().empty());
  EXPECT_TRUE(Calls().empty());
  // The failed PluginInit took count 5, so this event is #6. A reload inside Start would have
  // begun again at #1.
  script->EventRaised(u"Tick", u"x");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick|x#6"}));
}

TEST_F(TScriptTest, RunErrorIsLoggedAfterTheExceptionNotice) {
  Script("echo.js", kEchoScript);
  auto script = Load("Name=Echo\nLanguage=JScript\nFileName=echo.js");
  // Discards what the load logged, so that the first entry below belongs to the failing event.
  Entries();
  script->EventRaised(u"Fail", u"данные");
  const auto entries = Entries();
  // The least that can follow one failure: the message, one stack frame, the empty entry and six
  // details, 1 + 1 + 1 + 6 = 9.
  ASSERT_GE(entries.size(), 9u);
  EXPECT_EQ(entries[0].rfind("1 Ошибка: ", 0), 0u) << entries[0];
  // The entry "1 " has level 1 and no text, and separates the stack from the details. If it is
  // missing, find returns the end, the index equals the size, and the next check stops the test
  // before the index is used.
  const std::size_t blank = std::find(entries.begin(), entries.end(), "1 ") - entries.begin();
  ASSERT_LT(blank, entries.size());
  EXPECT_GT(blank, 1u) << "stack lines come between the message and the empty entry";
  // Each frame: module!function+offset, and the source line where known.
  const std::regex frame(R"(1 [^ !]+!.*\+0x[0-9a-f]+( \S+:\d+)?)");
  bool named = false;
  for (std::size_t i = 1; i < blank; ++i) {
    EXPECT_TRUE(std::regex_match(entries[i], frame)) << entries[i];
    // One frame must hold both the function name and the source file; finding them in two
    // different frames does not count.
    named = named || (entries[i].find("kx::tambrel::TScript::EventRaised(") != std::string::npos &&
                      entries[i].find("CScript.cpp:") != std::string::npos);
  }
  EXPECT_TRUE(named) << "the script runner's frame, demangled, with its source line";
  const TError& error = *script->Errors().at(0);
  // Skips the empty entry itself and takes everything after it, so an extra or reordered detail
  // makes the comparison fail.
  const std::vector<std::string> details(entries.begin() + static_cast<std::ptrdiff_t>(blank) + 1, entries.end());
  EXPECT_EQ(details, (std::vector<std::string>{
                         "150 Ошибка в скрипте Echo",
                         "150 JScript runtime error (" + std::to_string(error.Number) + ")",
                         "150 " + WideToUtf8(error.Description) + " в строке ",
                         "150 Строка 4, столбец 0",
                         "150 EventType: Fail",
                         "150 EventData: данные",
                     }));
}

TEST_F(TScriptTest, WrongCallsOnKXFailAsRunTimeErrorsAtTheScriptLine) {
  struct Case {
    const char* call;
  } const cases[] = {
      {"KX.DoActions('a', 'b');"},  // no such member
      {"KX.DoAction('a');"},        // one argument
      {"KX.DoAction('a', 'b', 'c');"},
      {"KX.DoAction(null, 'b');"},  // Null has no text
      {"KX.DoAction('a', null);"},
  };
  for (const Case& c : cases) {
    Script("call.js", std::string("function EventRaised(type, data) {\n\n  ") + c.call + "\n  return 0;\n}\n");
    auto script = Load("Name=Call\nLanguage=JScript\nFileName=call.js");
    ASSERT_EQ(script->State(), State::ssRunning) << c.call;
    script->EventRaised(u"Tick", u"x");
    ASSERT_EQ(script->Errors().size(), 1u) << c.call;
    const TError& error = *script->Errors()[0];
    EXPECT_NE(error.Number, 0) << c.call;
    EXPECT_EQ(WideToUtf8(error.Source), "JScript runtime error") << c.call;
    EXPECT_EQ(error.Line, 3) << c.call;
    // A rejected call must fail before it reaches the host, so nothing is recorded even where one
    // argument was valid.
    EXPECT_TRUE(Calls().empty()) << c.call;
  }
}

TEST_F(TScriptTest, ReloadRunsTheOwnEventsAroundAFreshLoad) {
  Script("echo.js", kEchoScript);
  auto script = Load("Name=Echo\nLanguage=JScript\nFileName=echo.js");
  script->EventRaised(u"Tick", u"1");
  Calls();
  script->Stop();
  script->Reload();
  // The counts tell the two instances apart: BeforeUnload is #2 because Tick already ran in the
  // old one, and PluginInit is #1 because its globals are new. Both events run although the script
  // was stopped, and Reload leaves it running.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"BeforeUnload|reload#2", "PluginInit|reload#1"}));
  EXPECT_EQ(script->State(), State::ssRunning);

  // A script that did not load gets no BeforeUnload, and PluginInit once
  // its file is there.
  auto late = Load("Name=Late\nLanguage=JScript\nFileName=late.js");
  ASSERT_EQ(late->State(), State::ssNotStarted);
  late->Reload();
  EXPECT_TRUE(Calls().empty());
  // The file is still missing, so this second attempt fails as well. One error and not two shows
  // that Reload drops the errors of the previous load.
  EXPECT_EQ(late->Errors().size(), 1u);
  Script("late.js", kEchoScript);
  late->Reload();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"PluginInit|reload#1"}));
  EXPECT_TRUE(late->Errors().empty());
}

TEST_F(TScriptTest, PerScriptErrorLogCollectsReportsUntilTheNextLoad) {
  Script("scan.js", kEchoScript);
  auto script = Load("Name=Scan\nLanguage=JScript\nFileName=scan.js\nLogErr=1");
  // The log stands beside the script, with .js replaced by .error.log. Loading alone does not
  // create it; the first error does.
  EXPECT_EQ(script->ErrorLogFileName(), dir_.File("scan.error.log"));
  EXPECT_FALSE(test::fs::exists(script->ErrorLogFileName()));
  script->EventRaised(u"Fail", u"one");
  script->EventRaised(u"Fail", u"two");
  auto lines = test::CrLfLines(ReadFile(script->ErrorLogFileName()));
  // Each report takes seven lines: date, source with number, description, position, event type,
  // event data and an empty line. Two reports make 14, and the data of the second is at index 7 +
  // 5 = 12.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0].rfind("Дата ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("JScript runtime error (", 0), 0u);
  EXPECT_EQ(lines[3], "Строка 4, столбец 0");
  EXPECT_EQ(lines[5], "EventData: one");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[12], "EventData: two");
  EXPECT_EQ(lines[13], "");

  script->Reload();
  EXPECT_EQ(test::CrLfLines(ReadFile(script->ErrorLogFileName())).size(), 14u) << "kept until the next error";
  script->EventRaised(u"Fail", u"three");
  lines = test::CrLfLines(ReadFile(script->ErrorLogFileName()));
  // The first error after the reload starts the file again, so only its own seven lines remain of
  // what would otherwise be 21.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "EventData: three");

  // Without LogErr nothing is written.
  Script("quiet.js", kEchoScript);
  // The value "true" does not switch the log on, as "1" does above. The error is still recorded in
  // memory.
  auto quiet = Load("Name=Quiet\nLanguage=JScript\nFileName=quiet.js\nLogErr=true");
  quiet->EventRaised(u"Fail", u"x");
  EXPECT_EQ(quiet->Errors().size(), 1u);
  EXPECT_FALSE(test::fs::exists(dir_.File("quiet.error.log")));
}

// Only an empty name, a bare file name or the exact prefix "($PluginDir)" at the very start is
// tied to the plug-in folder. A path with a folder in it, another letter case or a leading space
// stays as written, in both the resolved and the stored form.
TEST_F(TScriptTest, FileNamesResolveAgainstThePluginFolder) {
  struct Case {
    const char* configured;
    std::string fileName;
    // The form that keeps the folder as a placeholder. "a.js" is stored as "($PluginDir)/a.js", so
    // the bare name does not survive a round trip.
    std::string stored;
  } const cases[] = {
      {"($PluginDir)/sub/a.js", dir_.Slashed() + "sub/a.js", "($PluginDir)/sub/a.js"},
      {"a.js", dir_.Slashed() + "a.js", "($PluginDir)/a.js"},
      {"", dir_.Slashed(), "($PluginDir)/"},
      {"/elsewhere/a.js", "/elsewhere/a.js", "/elsewhere/a.js"},
      {"rel/a.js", "rel/a.js", "rel/a.js"},
      {"($plugindir)/a.js", "($plugindir)/a.js", "($plugindir)/a.js"},
      {" ($PluginDir)/a.js", " ($PluginDir)/a.js", " ($PluginDir)/a.js"},
  };
  for (const Case& c : cases) {
    TScript script(context_);
    script.SetFileName(c.configured);
    EXPECT_EQ(script.FileName(), c.fileName) << c.configured;
    EXPECT_EQ(script.StoredFileName(), c.stored) << c.configured;
  }
}

TEST_F(TScriptTest, RunawayScriptIsStoppedAndStaysUsable) {
  // The short timeout is in force only while the script loads and is put back before the event is
  // raised.
  TScriptControl::SetDefaultTimeout(200);
  Script("loop.js",
         "function EventRaised(type, data) {\n"
         "  if (type == 'Loop') { while (true) { try { for (;;) {} } catch (e) {} } }\n"
         "  KX.DoAction(type, data);\n"
         "  return 0;\n"
         "}\n");
  auto script = Load("Name=Loop\nLanguage=JScript\nFileName=loop.js");
  TScriptControl::SetDefaultTimeout(ScriptControl::kDefaultTimeout);
  // The inner try catches whatever the script can catch and the outer loop starts over, so the
  // event ends only if the stop cannot be caught by script code.
  script->EventRaised(u"Loop", u"");
  ASSERT_EQ(script->Errors().size(), 1u);
  EXPECT_NE(script->Errors()[0]->Number, 0);
  // The same loaded script handles the next event normally: the type is not Loop, so it goes
  // straight to DoAction.
  script->EventRaised(u"Tick", u"after");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Tick|after"}));
}

}  // namespace
}  // namespace kx::tambrel
