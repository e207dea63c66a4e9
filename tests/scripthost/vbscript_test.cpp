// Tambrel with VBScript files: loading, events, host calls and errors.
#include <gtest/gtest.h>

#include "tests/scripthost/script_fixture.h"
#include "scripthost/CScript.h"

namespace kx::tambrel {
namespace {

using test::ScriptFixture;
using State = TScriptState;

class VBScriptTest : public ScriptFixture {};

TEST_F(VBScriptTest, EventsReachAVBScriptFunctionAndItCallsTheHost) {
  // `count` belongs to the script, not to the function, so it lasts from one event to the next.
  // The lower-case kx.doaction checks that host calls ignore case, as VBScript names do.
  Script("echo.vbs",
         "Dim count\r\n"
         "Function EventRaised(eventType, eventData)\r\n"
         "  count = count + 1\r\n"
         "  KX.DoAction eventType, eventData & \"#\" & count\r\n"
         "  Call kx.doaction(\"Answer\", KX.DoAction(\"Ask\", True))\r\n"
         "  EventRaised = 0\r\n"
         "End Function\r\n");
  auto script = Load("Name=Echo\nLanguage=VBScript\nFileName=echo.vbs");
  ASSERT_EQ(script->State(), State::ssRunning);
  ASSERT_TRUE(script->Errors().empty());
  script->EventRaised(u"Tick", u"d");
  const auto calls = Calls();
  // One event makes three calls: the echo, then Ask, which is evaluated first as an argument, then
  // Answer with its result.
  ASSERT_EQ(calls.size(), 3u);
  // `count` starts out Empty, which counts as 0 in the addition, so the first event is number 1.
  EXPECT_EQ(calls[0], "Tick|d#1");
  EXPECT_EQ(calls[1].rfind("Ask|", 0), 0u);
  EXPECT_EQ(calls[2].rfind("Answer|", 0), 0u);
  EXPECT_TRUE(script->Errors().empty());
}

// The entry point's name is matched with its exact case, although VBScript itself ignores case,
// and a Private function counts as not found.
TEST_F(VBScriptTest, LoadChecksTheEntryPointAsForJScript) {
  struct Case {
    const char* code;
    const char* message;
  } const cases[] = {
      {"Sub EventRaised(t, d)\r\nEnd Sub\r\n", "Нет возвращаемого параметра функции EventRaised"},
      {"Function eventraised(t, d)\r\nEnd Function\r\n", "В скрипте не найдена функция EventRaised"},
      {"Function EventRaised(t, d, x)\r\nEnd Function\r\n", "Количество параметров функции EventRaised не равно 2"},
      {"Private Function EventRaised(t, d)\r\nEnd Function\r\n", "В скрипте не найдена функция EventRaised"},
  };
  for (const Case& c : cases) {
    Script("a.vbs", c.code);
    auto script = Load("Name=S\nLanguage=VBScript\nFileName=a.vbs");
    // A failed check leaves the script not started, with the message as its single error.
    EXPECT_EQ(script->State(), State::ssNotStarted) << c.code;
    ASSERT_EQ(script->Errors().size(), 1u) << c.code;
    EXPECT_EQ(WideToUtf8(script->Errors()[0]->Source), c.message);
  }
}

TEST_F(VBScriptTest, ErrorsCarryVBScriptNumbersLinesAndColumns) {
  Script("bad.vbs", "Dim a\r\na = (1 +\r\nFunction EventRaised(t, d)\r\nEnd Function\r\n");
  auto bad = Load("Name=Bad\nLanguage=VBScript\nFileName=bad.vbs");
  ASSERT_EQ(bad->Errors().size(), 1u);
  EXPECT_EQ(bad->Errors()[0]->Number, 1023);
  EXPECT_EQ(WideToUtf8(bad->Errors()[0]->Source), "VBScript compilation error");
  EXPECT_EQ(bad->Errors()[0]->Line, 2);
  // Columns count from 0: the text "a = (1 +" has 8 characters, at 0 to 7, so 8 is the place just
  // after it, where the expression breaks off.
  EXPECT_EQ(bad->Errors()[0]->Column, 8);
  EXPECT_EQ(WideToUtf8(bad->Errors()[0]->Text), "a = (1 +");

  Script("run.vbs", "Function EventRaised(t, d)\r\n  EventRaised = 1\r\n    x = 1 / 0\r\nEnd Function\r\n");
  auto run = Load("Name=Run\nLanguage=VBScript\nFileName=run.vbs");
  // Division by zero shows up only when the line runs, so the load succeeds and the error comes
  // with the event.
  ASSERT_EQ(run->State(), State::ssRunning);
  run->EventRaised(u"Tick", u"d");
  ASSERT_EQ(run->Errors().size(), 1u);
  const TError& error = *run->Errors()[0];
  EXPECT_EQ(error.Number, 11);
  EXPECT_EQ(WideToUtf8(error.Source), "VBScript runtime error");
  EXPECT_EQ(WideToUtf8(error.Description), "Division by zero");
  EXPECT_EQ(error.Line, 3);
  EXPECT_EQ(error.Column, 4);
  EXPECT_EQ(WideToUtf8(error.EventType), "Tick");
}

}  // namespace
}  // namespace kx::tambrel
