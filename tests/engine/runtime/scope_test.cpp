// Item lookup in scopes: case-insensitive names, the newest of equal
// names, the parent chain, and objects that are not items.
#include <gtest/gtest.h>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "tests/engine/runtime/runtime_fixture.h"

namespace kx {
namespace {

// Declares nothing of its own; it serves as an object that a scope can own but that is not an
// item.
class DummyModule : public TfsRTTIModule {
 public:
  using TfsRTTIModule::TfsRTTIModule;
};

TEST(ScopeTest, NamesCompareWithoutCase) {
  TfsScript s;
  TfsVariable* v = testing::AddVar(s, "IntToStr", fvtInt);
  // Entered later, so a lookup that merely returned the newest item would fail.
  testing::AddVar(s, "Other", fvtInt);
  for (const char* name : {"IntToStr", "inttostr", "INTTOSTR", "intToSTR"}) {
    EXPECT_EQ(s.FindItem(name), v) << name;
  }
  // Neither a prefix of the name nor a longer name may match.
  EXPECT_EQ(s.FindItem("IntToSt"), nullptr);
  EXPECT_EQ(s.FindItem("IntToStrX"), nullptr);
}

TEST(ScopeTest, LettersBeyondAsciiFoldInTheCodePage) {
  TfsScript s;
  // The two capitals differ only in their second UTF-8 byte, 84 against A4, which folding of ASCII
  // letters alone would leave unequal.
  TfsVariable* v = testing::AddVar(s, "\xC3\x84pfel", fvtInt);  // "Äpfel" in UTF-8
  EXPECT_EQ(s.FindItem("\xC3\xA4PFEL"), v);  // "äPFEL"
}

TEST(ScopeTest, TheItemEnteredLastIsFound) {
  TfsScript s;
  TfsVariable* first = testing::AddVar(s, "X", fvtInt);
  // An equal name is accepted, not rejected or replaced: both items stay in the scope and the
  // newer one hides the older.
  TfsVariable* second = testing::AddVar(s, "x", fvtInt);
  EXPECT_NE(first, second);
  EXPECT_EQ(s.FindOwnItem("X"), second);
  // Removing the newer one uncovers the older.
  std::unique_ptr<TfsObject> taken = s.RemoveItem(second);
  // RemoveItem hands over ownership, so second stays valid for as long as taken holds it.
  EXPECT_EQ(taken.get(), second);
  EXPECT_EQ(s.FindOwnItem("X"), first);
}

TEST(ScopeTest, LookupWalksUpTheParentsNearestFirst) {
  TfsScript global;
  TfsVariable* g = testing::AddVar(global, "Shared", fvtInt);
  TfsVariable* onlyGlobal = testing::AddVar(global, "G", fvtInt);
  // A child keeps to its parent by address. Declared in this order, the scopes are destroyed
  // innermost first, so a parent outlives its children.
  TfsScript local(&global);
  TfsVariable* l = testing::AddVar(local, "shared", fvtString);
  TfsScript inner(&local);

  EXPECT_EQ(local.FindItem("Shared"), l);   // the local hides the global...
  EXPECT_EQ(global.FindItem("Shared"), g);  // ...inside its routine only
  EXPECT_EQ(inner.FindItem("SHARED"), l);
  // Found two levels up, since neither inner nor local has a "g"; FindOwnItem on the next line
  // does not climb.
  EXPECT_EQ(inner.FindItem("g"), onlyGlobal);
  EXPECT_EQ(inner.FindOwnItem("g"), nullptr);
  EXPECT_EQ(&inner.Root(), &global);
}

TEST(ScopeTest, ModuleInstancesAreNeverFoundAsItems) {
  TfsScript s;
  // Even the exact name it was entered under, the empty one, finds nothing, yet the scope counts
  // the object.
  s.AddItem("", std::make_unique<DummyModule>(s));
  EXPECT_EQ(s.FindOwnItem(""), nullptr);
  EXPECT_EQ(s.FindItem(""), nullptr);
  EXPECT_EQ(s.ItemCount(), 1u);
}

TEST(ScopeTest, ItemsTakeTheAddedByState) {
  TfsScript s;
  s.SetAddedByState(1);
  TfsVariable* tagged = testing::AddVar(s, "A", fvtInt);
  // The state marks items as they are entered; changing it afterwards leaves the tag of A at 1.
  s.SetAddedByState(0);
  TfsVariable* plain = testing::AddVar(s, "B", fvtInt);
  EXPECT_EQ(tagged->AddedBy(), 1);
  EXPECT_EQ(plain->AddedBy(), 0);
}

TEST(ScopeTest, FindClassItemKeepsOnlyClasses) {
  TfsScript s;
  testing::AddVar(s, "TObject", fvtInt);
  EXPECT_EQ(s.FindClassItem("TObject"), nullptr);
  // A second script is needed because the plain variable already holds the name TObject in the
  // first.
  TfsScript t;
  TfsClassVariable* cls = t.DeclareClass(TObject::StaticClass(), "");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(t.FindClassItem("tobject"), cls);
  // Declaring a class again gives null, unlike DeclareVariable, which returns the existing item,
  // so callers must check the result.
  EXPECT_EQ(t.DeclareClass(TObject::StaticClass(), ""), nullptr);  // already there
}

TEST(ScopeTest, LinkedItemsAreNotFreedByTheScope) {
  auto param = std::make_unique<TfsParamItem>("p", false, false, "Integer", fvtInt);
  {
    TfsScript s;
    // The scope gets only a raw pointer here; the owner has to keep the item alive while the scope
    // can still find it.
    s.AddItemLink("p", param.get());
    EXPECT_EQ(s.FindOwnItem("P"), param.get());
  }
  param->WriteValue(Variant(3));  // still alive after the scope went
  EXPECT_EQ(param->ReadValue(), Variant(3));
}

}  // namespace
}  // namespace kx
