// Late binding of designators, the table of object handles, and the
// process-wide list of registration modules.
#include <gtest/gtest.h>

#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_itreecompiler.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "tests/engine/runtime/runtime_fixture.h"

namespace kx {
namespace {

// The stand-in for the compiler: binds a plain variable path to the item
// named by the syntax element's Name, and counts its calls.
class BindByName : public TfsTreeCompiler {
 public:
  void CompileSyntaxTree(TfsILParser&, TfsScript&) const override {}
  std::unique_ptr<TfsDesignator> BindLate(const TfsXMLItem& syntax,
                                          TfsScript& program) const override {
    // Counted before the lookup, so a binding that fails counts as well.
    ++calls;
    TfsCustomVariable* item = program.FindItem(syntax.Name);
    if (!item) throw Exception("Undeclared identifier: '" + syntax.Name + "'");
    return testing::Dsgn(program, item);
  }
  // Throws so that a test which strays into binding a tail fails instead of passing unnoticed.
  std::unique_ptr<TfsDesignator> BindLateTail(const std::shared_ptr<TfsXMLItem>&, TfsScript&, int,
                                              TfsDesignator&) const override {
    throw Exception("not used here");
  }
  // Mutable because BindLate is const.
  mutable int calls = 0;
};

TEST(LateBindingTest, ResolvesOnceAtFirstUseAndTakesOverTheKind) {
  // Declared before the script, which is given its address, and therefore destroyed after it.
  BindByName binder;
  TfsScript s;
  s.SetTreeCompiler(&binder);
  TfsVariable* later = testing::AddVar(s, "Later", fvtInt);
  later->WriteValue(Variant(5));
  TfsDesignator d(&s);
  auto syntax = std::make_shared<TfsXMLItem>();
  syntax->Name = "Later";
  d.SetLateBindingSyntax(syntax);
  EXPECT_EQ(d.DirectTarget(), &d);  // unresolved paths are read through themselves
  // This first read calls the binder. The write below reaches the same variable without binding
  // again, which is why the count ends at 1.
  EXPECT_EQ(d.ReadValue(), Variant(5));
  EXPECT_FALSE(d.IsLateBound());
  EXPECT_EQ(d.Kind(), TfsDesignatorKind::Variable);
  d.WriteValue(Variant(7));
  EXPECT_EQ(later->Value(), Variant(7));
  EXPECT_EQ(binder.calls, 1);

  TfsDesignator bad(&s);
  auto missing = std::make_shared<TfsXMLItem>();
  missing->Name = "Nowhere";
  bad.SetLateBindingSyntax(missing);
  // The binder finds no item called Nowhere and throws; the error reaches whoever reads the
  // designator.
  EXPECT_THROW(bad.ReadValue(), Exception);
  EXPECT_FALSE(bad.IsLateBound());  // the copy is dropped also when building fails
}

// Both scripts have an item called Later, with 3 in one and 4 in the other, so a binding that used
// the wrong script or a shared compiler would show.
TEST(LateBindingTest, BindsThroughTheScriptsOwnCompilerOnly) {
  // Two scripts, one with a compiler and one without: nothing is shared.
  BindByName binder;
  TfsScript bound;
  bound.SetTreeCompiler(&binder);
  testing::AddVar(bound, "Later", fvtInt)->WriteValue(Variant(3));
  TfsScript unbound;
  testing::AddVar(unbound, "Later", fvtInt)->WriteValue(Variant(4));
  auto syntax = std::make_shared<TfsXMLItem>();
  syntax->Name = "Later";

  TfsDesignator withCompiler(&bound);
  withCompiler.SetLateBindingSyntax(syntax);
  TfsDesignator without(&unbound);
  without.SetLateBindingSyntax(syntax);
  try {
    // Read before the bound script's designator: the binder exists by now, yet this script was
    // never given it and must refuse.
    without.ReadValue();
    ADD_FAILURE() << "bound without a compiler";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Late binding is not available");
  }
  EXPECT_EQ(withCompiler.ReadValue(), Variant(3));
  // One call, from the bound script; the refused read never got to the binder.
  EXPECT_EQ(binder.calls, 1);
}

TEST(HandleTableTest, HandlesNameLiveObjectsOnly) {
  ObjectTable& table = ObjectTable::Instance();
  // The table is shared by the whole process, so the counts are compared with this starting value,
  // not with zero.
  std::size_t before = table.LiveCount();
  // Held by pointer so that it can be destroyed in mid-test while `b` lives on.
  auto a = std::make_unique<TObject>();
  TObject b;
  ObjectHandle ha = a->Handle();
  ObjectHandle hb = b.Handle();
  EXPECT_NE(ha, 0);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(a->Handle(), ha);  // stable
  EXPECT_EQ(table.Find(ha), a.get());
  // Handle 0 stands for no object and gives null, unlike a stale or unknown handle, which throws.
  // HandleOf(nullptr) is the same rule in the other direction.
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.LiveCount(), before + 2);
  a.reset();
  EXPECT_THROW(table.Find(ha), EAccessViolation);
  auto c = std::make_unique<TObject>();
  // The new object may well get the memory `a` had, but its handle must differ, or an old handle
  // would silently name the wrong object.
  EXPECT_NE(c->Handle(), ha);  // never reused
  EXPECT_THROW(table.Find(-5), EAccessViolation);
  EXPECT_EQ(HandleOf(nullptr), 0);
}

// Two functions with the same body: the test tells the list entries apart by function address and
// never calls them.
std::unique_ptr<TfsRTTIModule> MakeModuleA(TfsScript& s) { return std::make_unique<TfsRTTIModule>(s); }
std::unique_ptr<TfsRTTIModule> MakeModuleB(TfsScript& s) { return std::make_unique<TfsRTTIModule>(s); }

TEST(ModuleClassesTest, KeepsRegistrationOrder) {
  std::vector<TfsModuleClass>* list = ModuleClasses();
  ASSERT_NE(list, nullptr);
  // Other modules may be registered already, so positions are counted from here.
  std::size_t before = list->size();
  AddModuleClass(&MakeModuleA);
  AddModuleClass(&MakeModuleB);
  ASSERT_EQ(list->size(), before + 2);
  EXPECT_EQ((*list)[before], &MakeModuleA);
  EXPECT_EQ((*list)[before + 1], &MakeModuleB);
  // Removing A closes the gap and leaves B last; adding A again with AddModuleClassFirst puts it
  // ahead of everything registered earlier.
  RemoveModuleClass(&MakeModuleA);
  EXPECT_EQ(list->back(), &MakeModuleB);
  AddModuleClassFirst(&MakeModuleA);
  EXPECT_EQ(list->front(), &MakeModuleA);
  // The list outlives this test, so both entries are taken out again and the size must return to
  // where it began.
  RemoveModuleClass(&MakeModuleA);
  RemoveModuleClass(&MakeModuleB);
  EXPECT_EQ(list->size(), before);
}

}  // namespace
}  // namespace kx
