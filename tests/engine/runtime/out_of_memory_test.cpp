// An allocation that fails anywhere in a statement, in a native routine or
// in the evaluation itself, reaches the script as EOutOfMemory "Out of
// memory", which try/except takes; uncaught, the run ends with it.
#include <gtest/gtest.h>

#include <new>

#include "script_runner.h"

namespace kx {
namespace {

// An item whose reading fails to allocate, outside any native call.
class THungryVariable : public TfsCustomVariable {
 public:
  THungryVariable() : TfsCustomVariable("Hungry", fvtVariant, "") {}
  Variant ReadValue() override { throw std::bad_alloc(); }
};

void DeclareHungry(TfsScript& s) {
  s.DeclareMethod("function Grab: Integer", "", "",
                  [](TObject*, const ClassDesc*, const std::string&, Variant&) -> Variant {
                    throw std::bad_alloc();
                  });
  s.AddItem("Hungry", std::make_unique<THungryVariable>());
}

TEST(OutOfMemoryTest, FailedAllocationsAreCatchableOutOfMemory) {
  struct Case {
    const char* statement;
  } cases[] = {{"i := Grab"}, {"v := Hungry"}, {"v := 'a' + Hungry"}};
  for (const Case& c : cases) {
    testing::ScriptResult r = testing::RunScript(
        std::string("var i: Integer; v: Variant;\nbegin\n  try\n    ") + c.statement +
            ";\n  except\n    Print(ExceptionClassName + ': ' + ExceptionMessage);\n  end;\n"
            "  Print('after');\nend.",
        DeclareHungry);
    EXPECT_EQ(r.error, "") << c.statement;
    EXPECT_EQ(r.runError, "") << c.statement;
    EXPECT_EQ(r.output, "EOutOfMemory: Out of memory\nafter\n") << c.statement;
  }
}

TEST(OutOfMemoryTest, UncaughtItEndsTheRunWithOutOfMemory) {
  testing::ScriptResult r =
      testing::RunScript("var v: Variant; begin v := Hungry; Print('not reached'); end.", DeclareHungry);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.runError, "Out of memory");
}

}  // namespace
}  // namespace kx
