// Each engine holds at most its memory cap; a script that wants more fails
// with JScript's "Out of memory", and nothing the engine does ends the
// process.
#include <gtest/gtest.h>

#include "duktape.h"
#include "platform/scriptcontrol/duk_heap_state.h"
#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(ScriptControlMemory, DefaultCapIs256MiB) {
  EXPECT_EQ(ScriptControl().MemoryLimit(), 256 * kMiB);
}

TEST(ScriptControlMemory, ExhaustionIsTheScriptsOutOfMemoryErrorAndTheControlGoesOn) {
  const std::u16string_view hogs[] = {
      u"var a = [];\nwhile (true) a.push('item number ' + a.length);",
      u"var s = 'x';\nwhile (true) s = s + s;",
      u"var o = {};\nfor (var i = 0; ; i++) o['key' + i] = [i, i, i];",
  };
  for (std::u16string_view hog : hogs) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    control.SetMemoryLimit(16 * kMiB);
    control.SetTimeout(ScriptControl::kNoTimeout);
    try {
      control.AddCode(hog);
      ADD_FAILURE() << "no failure";
    } catch (const EScriptControlError& e) {
      EXPECT_EQ(static_cast<std::uint32_t>(e.Code()), 0x800A0007u);
    }
    EXPECT_EQ(control.Error().Number(), 7);
    EXPECT_EQ(control.Error().Description(), u"Out of memory");
    EXPECT_EQ(control.Error().Source(), u"JScript runtime error");
    EXPECT_LE(control.MemoryUsed(), 16 * kMiB);
    // Once the script lets go of what it held, the engine works again.
    control.Error().Clear();
    control.AddCode(u"a = s = o = null;\nfunction ok() { return 'fine'; }");
    EXPECT_EQ(control.Run(u"ok", Variant()).ToOleStr(), u"fine");
  }
}

TEST(ScriptControlMemory, EngineThatCannotStartUnderItsCapFailsCleanly) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetMemoryLimit(4096);
  try {
    control.AddCode(u"var x = 1;");
    ADD_FAILURE() << "no failure";
  } catch (const EScriptControlError& e) {
    EXPECT_EQ(e.Code(), E_OUTOFMEMORY);
  }
  EXPECT_EQ(control.Error().Number(), 0);
  EXPECT_FALSE(control.Error().Description().empty());
  // A larger cap lets the same control start.
  control.SetMemoryLimit(16 * kMiB);
  control.AddCode(u"function f() { return 2; }");
  EXPECT_EQ(control.Run(u"f", Variant()).ToInteger(), 2);
}

TEST(ScriptControlMemory, AnEngineThatRunsNoCodeHoldsNoHeap) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  EXPECT_EQ(control.MemoryUsed(), 0u);
  control.AddCode(u"var x = 1;");
  EXPECT_GT(control.MemoryUsed(), 0u);
}

// Duktape's fatal error reaches our handler, which throws through the
// engine's frames instead of letting Duktape abort the process.
TEST(ScriptControlMemory, FatalErrorOfTheEngineIsThrownNotAborted) {
  duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, ThrowDukFatal);
  ASSERT_NE(ctx, nullptr);
  try {
    duk_fatal(ctx, "broken on purpose");
    ADD_FAILURE() << "duk_fatal returned";
  } catch (const DukFatal& fatal) {
    EXPECT_EQ(fatal.message, "broken on purpose");
  }
  // An error raised outside every protected call is fatal too.
  try {
    duk_error(ctx, DUK_ERR_TYPE_ERROR, "uncaught");
    ADD_FAILURE() << "duk_error returned";
  } catch (const DukFatal& fatal) {
    EXPECT_NE(fatal.message.find("uncaught"), std::string::npos) << fatal.message;
  }
  // Nothing ran on this heap, so unlike an engine's it can still go.
  duk_destroy_heap(ctx);
}

}  // namespace
}  // namespace kx
