// The program's lifecycle in a script object: modules registered once and
// kept by ClearProgram, host declarations, script functions called by
// name, and the executable-line table.
#include <gtest/gtest.h>

#include "engine/runtime/fs_iclasses.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/runtime_fixture.h"

namespace kx {
namespace {

// Shared by all SampleModule instances in the process, so a test must reset it before counting.
int modulesMade = 0;

// A module that registers a type and a function, as the standard library
// does.
class SampleModule : public TfsRTTIModule {
 public:
  // Registration happens in the constructor, so building a second module for the same script would
  // declare everything again; the counter exposes that.
  explicit SampleModule(TfsScript& s) : TfsRTTIModule(s) {
    ++modulesMade;
    s.DeclareType("Integer", fvtInt);
    s.DeclareModuleMethod("function IntToStr(i: Integer): String", "conv", "",
                          [](TObject*, const ClassDesc*, const std::string&, TfsMethodHelper& m) {
                            return Variant(VarToStr(m.GetArgument(0)));
                          });
  }
};

// SetUp and TearDown both pass this function's address, which is how the removal names the entry
// that was added.
std::unique_ptr<TfsRTTIModule> MakeSample(TfsScript& s) { return std::make_unique<SampleModule>(s); }

// AddModuleClass takes no script: the registration lies outside any one TfsScript and would carry
// over into later tests if TearDown did not remove it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { AddModuleClass(&MakeSample); }
  void TearDown() override { RemoveModuleClass(&MakeSample); }
};

TEST_F(ProgramTest, ModulesRegisterOnceAndSurviveClearProgram) {
  TfsScript s;
  modulesMade = 0;
  s.RegisterModules();
  s.RegisterModules();
  EXPECT_EQ(modulesMade, 1);
  EXPECT_TRUE(s.ModulesRegistered());
  // The pointer is kept to compare identity later: after ClearProgram the lookup must return this
  // very item, not an equal one declared again.
  TfsCustomVariable* intToStr = s.FindItem("inttostr");
  ASSERT_NE(intToStr, nullptr);
  EXPECT_EQ(intToStr->AddedBy(), 1);

  // A program: a host declaration, a variable, a routine and a statement.
  s.DeclareMethod("procedure Hello", "", "", {});
  // Together with Hello, the next lines fill each kind of state that ClearProgram has to empty:
  // items, main block statements, the line table and the error text.
  testing::AddVar(s, "V", fvtInt);
  s.AddItem("R", std::make_unique<TfsProcVariable>("R", false, &s, "", fvtInt));
  s.MainBlock().Add(std::make_unique<TfsBreakStmt>(&s, "1:1", ""));
  s.RecordExecutableLine("", "1:1");
  s.ErrorText = "old error";

  s.ClearProgram();
  EXPECT_EQ(s.FindItem("IntToStr"), intToStr);
  EXPECT_NE(s.FindItem("Integer"), nullptr);
  EXPECT_EQ(s.FindItem("Hello"), nullptr);
  EXPECT_EQ(s.FindItem("V"), nullptr);
  EXPECT_EQ(s.FindItem("R"), nullptr);
  EXPECT_EQ(s.MainBlock().Count(), 0u);
  EXPECT_EQ(s.ExecutableLines(""), "");
  EXPECT_EQ(s.ErrorText, "");

  // Ends the life of the module's items in the scope, so intToStr may only be used before this
  // call.
  s.UnregisterModules();
  EXPECT_EQ(s.FindItem("IntToStr"), nullptr);
  // ItemCount also counts objects that lookup does not return, such as module instances, so zero
  // shows more than the failed lookup above.
  EXPECT_EQ(s.ItemCount(), 0u);
  EXPECT_FALSE(s.ModulesRegistered());
}

TEST_F(ProgramTest, DeclarationsKeepWhatExists) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  TfsCustomVariable* c = s.DeclareConstant("Limit", "Integer", Variant("10"));
  EXPECT_EQ(c->ReadValue(), Variant(10));
  EXPECT_TRUE(c->IsReadOnly());
  // Neither the different type nor the new value replaces the constant, and the name matches
  // despite its case.
  EXPECT_EQ(s.DeclareVariable("limit", "String", Variant("x")), c);  // the existing one
  // The uneven spaces are deliberate: names are found without them. Plain enum members count up
  // from 0, so alBottom is 2.
  s.DeclareEnum("TAlign", "alNone, alTop ,alBottom");
  // Members of a set are bits instead: 1, 2 and 4, so fsUnderline is 4 where a plain enum would
  // give 2.
  s.DeclareEnumSet("TStyles", "fsBold,fsItalic,fsUnderline");
  struct Case {
    const char* name;
    Variant value;
  } cases[] = {{"alNone", Variant(0)}, {"alBottom", Variant(2)}, {"fsBold", Variant(1)},
               {"fsUnderline", Variant(4)}};
  for (const Case& k : cases) {
    TfsCustomVariable* item = s.FindItem(k.name);
    ASSERT_NE(item, nullptr) << k.name;
    EXPECT_EQ(item->Value(), k.value) << k.name;
    EXPECT_EQ(item->Type(), fvtEnum);
    EXPECT_TRUE(item->IsReadOnly());
  }
  EXPECT_EQ(s.FindItem("alTop")->TypeName(), "TAlign");
  EXPECT_EQ(TypeOfName("TStyles", s), fvtEnum);

  // The empty callback is enough because the method is only declared and looked up, never called.
  TfsMethodHelper* m = s.DeclareMethod("function DoAction(action: String; parameters: String): String",
                                       "host", "", {});
  EXPECT_EQ(s.FindItem("doaction"), m);
  EXPECT_EQ(m->description, "DoAction");
  EXPECT_EQ(m->category, "host");
}

TEST_F(ProgramTest, CallScriptFunctionRunsOnlyTopLevelRoutines) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  auto outer = std::make_unique<TfsProcVariable>("Outer", true, &s, "Integer", fvtInt);
  TfsProcVariable* o = outer.get();
  // Has to come before the body is built, because the body's designator refers to the parameter as
  // o->Item(0).
  o->AddParam(std::make_unique<TfsParamItem>("a", false, false, "Integer", fvtInt));
  // Result := a * 2
  TfsScript& l = o->Prog();
  l.MainBlock().Add(testing::Assign(
      l, testing::Dsgn(l, l.FindOwnItem("Result")),
      testing::Expr(l, testing::Toks(testing::Dsgn(l, o->Item(0)), "*", 2))));
  // Entered in Outer's own scope, not in s, which is what makes it unreachable by name from the
  // host.
  l.AddItem("Inner", std::make_unique<TfsProcVariable>("Inner", true, &l, "Integer", fvtInt));
  s.AddItem("Outer", std::move(outer));
  // The value 3 is there so that a Null answer for V below cannot be mistaken for the variable's
  // content.
  testing::AddVar(s, "V", fvtInt)->WriteValue(Variant(3));

  EXPECT_EQ(s.CallScriptFunction("outer", Variant::ArrayOf({Variant(21)})), Variant(42));
  EXPECT_EQ(s.CallScriptFunction("Outer", Variant()), Variant(42));  // a keeps 21
  // A variable, a nested routine and an unknown name all give Null without raising, so the caller
  // cannot tell them from a function that returned Null.
  EXPECT_TRUE(s.CallScriptFunction("V", Variant()).IsNull());
  EXPECT_TRUE(s.CallScriptFunction("Inner", Variant()).IsNull());
  EXPECT_TRUE(s.CallScriptFunction("Missing", Variant()).IsNull());
  // Surplus arguments do raise: two values are passed for the single parameter.
  EXPECT_THROW(s.CallScriptFunction("Outer", Variant::ArrayOf({Variant(1), Variant(2)})),
               EListError);
}

TEST(ExecutableLinesTest, ListsEachLineOncePerUnit) {
  TfsScript s;
  for (const char* pos : {"3:1", "5:2", "3:9", "13:1", "1:1"}) s.RecordExecutableLine("", pos);
  s.RecordExecutableLine("Lib", "7:1");
  // Unit names compare without case, so this falls on the line already listed for "Lib".
  s.RecordExecutableLine("lib", "7:4");
  EXPECT_EQ(s.ExecutableLines(""), "3,5,13,1,");
  EXPECT_EQ(s.ExecutableLines("LIB"), "7,");
  EXPECT_EQ(s.ExecutableLines("Other"), "");
}

}  // namespace
}  // namespace kx
