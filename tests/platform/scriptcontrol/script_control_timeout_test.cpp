// Runaway scripts are stopped after Timeout; slow host calls are not.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"
#include "tests/support/sanitizer.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::int32_t kLimitMs = 200;
constexpr std::int32_t kTimeoutNumber = 0x4004;  // low word of E_ABORT

// Runs `call`, which must be stopped by the timeout, and answers how long
// it took.
template <class Call>
milliseconds ExpectStopped(ScriptControl& control, Call call, std::int32_t line) {
  Clock::time_point start = Clock::now();
  try {
    call();
    ADD_FAILURE() << "the runaway script finished";
  } catch (const EScriptControlError& e) {
    EXPECT_EQ(e.Code(), E_ABORT);
  }
  auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  EXPECT_EQ(control.Error().Number(), kTimeoutNumber);
  EXPECT_EQ(control.Error().Source(), u"JScript runtime error");
  EXPECT_EQ(control.Error().Line(), line);
  EXPECT_FALSE(control.Error().Description().empty());
  return took;
}

TEST(ScriptControlTimeout, DefaultIsTenSeconds) {
  EXPECT_EQ(ScriptControl().Timeout(), 10000);
}

TEST(ScriptControlTimeout, StopsEndlessTopLevelCodeAndStaysUsable) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(kLimitMs);
  // The engine may place a stop at the loop's head on the statement before
  // it, so both share the line.
  milliseconds took =
      ExpectStopped(control, [&] { control.AddCode(u"var a = 1;\nvar n = 0; while (true) { n++; }"); }, 2);
  EXPECT_GE(took, milliseconds(kLimitMs));
  EXPECT_LT(took, milliseconds(kLimitMs * 10));
  control.AddCode(u"function after() { return n > 0; }");
  EXPECT_TRUE(control.Run(u"after", Variant()).ToBoolean());
}

TEST(ScriptControlTimeout, TryCatchAndFinallyCannotSwallowTheStop) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(kLimitMs);
  control.AddCode(
      u"var caught = false, cleaned = false;\n"
      u"function EventRaised(type, data) {\n"
      u"  for (;;) {\n"
      u"    try { for (;;) {} } catch (e) { caught = true; } finally { cleaned = true; }\n"
      u"  }\n"
      u"}\n"
      u"function state() { return caught + ',' + cleaned; }");
  Variant args = Variant::ArrayOf({Variant(u"t"), Variant(u"d")});
  ExpectStopped(control, [&] { control.Run(u"EventRaised", args); }, 4);
  EXPECT_EQ(control.Run(u"state", Variant()).ToOleStr(), u"false,false");
  // Each call has a budget of its own: the next runaway call is stopped too.
  ExpectStopped(control, [&] { control.Run(u"EventRaised", args); }, 4);
}

TEST(ScriptControlTimeout, TimeInsideHostCallsDoesNotCount) {
  KX_SKIP_UNDER_THREAD_SANITIZER("a 200 ms budget");
  auto object = test::RecordingObject::Create();
  object->onInvoke = [](const test::RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    std::this_thread::sleep_for(milliseconds(kLimitMs + 50));
    *result = Variant(u"slow answer");
    return S_OK;
  };
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(kLimitMs);
  control.AddObject(u"KX", object.Get(), false);
  // The loops run long enough to meet the interrupt checks, so the slow
  // call comes both before the clock counts and while it does.
  control.AddCode(u"function f() { var a = KX.DoAction(); for (var i = 0; i < 300000; i++) {} return a; }\n"
                  u"function g() { for (var i = 0; i < 300000; i++) {} var a = KX.DoAction();\n"
                  u"  for (var j = 0; j < 300000; j++) {} return a; }");
  EXPECT_EQ(control.Run(u"f", Variant()).ToOleStr(), u"slow answer");
  EXPECT_EQ(control.Run(u"g", Variant()).ToOleStr(), u"slow answer");
}

// A runaway loop that calls the host all the time is still stopped: the
// many short pauses must not eat its budget.
TEST(ScriptControlTimeout, StopsARunawayThatCallsTheHostAllTheTime) {
  auto object = test::RecordingObject::Create();
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(kLimitMs);
  control.AddObject(u"KX", object.Get(), false);
  control.AddCode(u"function EventRaised(type, data) {\n"
                  u"  for (;;) { for (var i = 0; i < 1000; i++) {} KX.DoAction(type, data); }\n"
                  u"}");
  Variant args = Variant::ArrayOf({Variant(u"t"), Variant(u"d")});
  milliseconds took = ExpectStopped(control, [&] { control.Run(u"EventRaised", args); }, 2);
  EXPECT_GE(took, milliseconds(kLimitMs));
  EXPECT_LT(took, milliseconds(kLimitMs * 10));
  EXPECT_GT(object->calls.size(), 10u);
}

// Loops whose time goes into built-in calls rather than bytecode are
// stopped within a second of their timeout as long as each call is short.
TEST(ScriptControlTimeout, StopsLoopsOfSlowBuiltInCalls) {
  KX_SKIP_UNDER_THREAD_SANITIZER("a 200 ms budget");
  // The data is built without a limit, so that a slow (loaded or
  // sanitized) machine cannot stop the script while it is still setting up.
  struct Case {
    const char* what;
    std::u16string_view setup;
    std::u16string_view loop;
  } const cases[] = {
      {"indexOf on a long string", u"var s = 'x';\nwhile (s.length < (1 << 22)) s += s;",
       u"for (;;) s.indexOf('y');"},
      {"sort with a comparator",
       u"var a = [];\nfor (var i = 0; i < 200000; i++) a.push((i * 7919) % 200000);",
       u"for (;;) a.sort(function (x, y) { return x - y; });"},
      {"string building", u"var t = '';", u"for (;;) { t = t.concat('ab').slice(-1000); }"},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    control.SetTimeout(0);
    control.AddCode(c.setup);
    control.SetTimeout(kLimitMs);
    milliseconds took = ExpectStopped(control, [&] { control.AddCode(c.loop); }, 1);
    EXPECT_LT(took, milliseconds(kLimitMs + 1000)) << c.what;
  }
}

TEST(ScriptControlTimeout, NoLimitBelowOneMillisecond) {
  for (std::int32_t limit : {0, -1}) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    control.SetTimeout(limit);
    EXPECT_EQ(control.Timeout(), limit);
    // Long enough to pass many interrupt checks.
    control.AddCode(u"var s = 0; for (var i = 0; i < 300000; i++) s += i;");
  }
}

}  // namespace
}  // namespace kx
