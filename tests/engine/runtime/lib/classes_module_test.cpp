// The classes module inside a script object: where it sits among the
// modules, and that objects a script forgets go with the script object.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/lib/fs_iclassesrtti.h"
#include "platform/objects/handles.h"
#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx {
namespace {

// Registering the classes module twice is deliberate: the second call must leave the list with one
// entry. Entries are compared by the address of their Make function, and the standard module must
// stay in front.
TEST(ClassesModule, JoinsTheModuleListOnceBehindTheStandardModule) {
  TfsSysFunctions::Register();
  classes_rtti::TFunctions::Register();
  classes_rtti::TFunctions::Register();
  const std::vector<TfsModuleClass>& list = *ModuleClasses();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), &TfsSysFunctions::Make);
  EXPECT_EQ(std::count(list.begin(), list.end(), &classes_rtti::TFunctions::Make), 1);
}

TEST(ClassesModule, ObjectsTheScriptForgetsAreFreedWithTheScriptObject) {
  classes_rtti::TFunctions::Register();
  // Taken after registration, so the test measures only what the run adds and objects already
  // alive don't matter.
  const std::size_t before = ObjectTable::Instance().LiveCount();
  // Reassigning C, X and L drops the script's own reference to earlier objects; the first C stays
  // reachable only through its owner O. Eight constructed objects outlive the script's code, and
  // the two Add calls bring in further items, hence the bound of more than 8. Without this check
  // the final count could match simply because nothing was tracked.
  testing::StdlibRun run = testing::RunWithStdlib(R"(
    var O, C: TComponent; X: TfsXMLItem; D: TfsXMLDocument; L: TList; S: TStringList;
    begin
      S := TStringList.Create;
      S.Add('forgotten');
      O := TComponent.Create(nil);
      C := TComponent.Create(O);
      C := TComponent.Create(O);
      X := TfsXMLItem.Create;
      X := X.Add;
      D := TfsXMLDocument.Create;
      X := D.Root.Add;
      L := TList.Create;
      L.Add(TObject.Create);
      L := TList.Create;
      L.Free;
      ShowMessage('done');
    end.)",
      [&] { EXPECT_GT(ObjectTable::Instance().LiveCount(), before + 8); });
  EXPECT_EQ(run.compileError, "");
  EXPECT_EQ(run.runError, "");
  EXPECT_EQ(run.output, "done\n");
  EXPECT_EQ(ObjectTable::Instance().LiveCount(), before);
}

}  // namespace
}  // namespace kx
