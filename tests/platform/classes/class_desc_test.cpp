// Each general class describes itself: its name, its ancestor, whether a
// script can make one, and that an instance reports its own class (a
// descendant that forgot its ClassType override would report its parent).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/list.h"
#include "platform/classes/stream.h"
#include "platform/classes/string_list.h"

namespace kx {
namespace {

TEST(ClassDescTest, EveryClassNamesItselfAndItsAncestor) {
  const struct {
    const ClassDesc& desc;
    const char* name;
    const char* parent;
    bool creatable;
  } classes[] = {
      {TPersistent::StaticClass(), "TPersistent", "TObject", true},
      {TList::StaticClass(), "TList", "TObject", true},
      {TStrings::StaticClass(), "TStrings", "TPersistent", false},
      {TStringList::StaticClass(), "TStringList", "TStrings", true},
      {TCollectionItem::StaticClass(), "TCollectionItem", "TPersistent", true},
      {TCollection::StaticClass(), "TCollection", "TPersistent", true},
      {TComponent::StaticClass(), "TComponent", "TPersistent", true},
      {TDataModule::StaticClass(), "TDataModule", "TComponent", true},
      {TStream::StaticClass(), "TStream", "TObject", false},
      {TMemoryStream::StaticClass(), "TMemoryStream", "TStream", true},
      {TFileStream::StaticClass(), "TFileStream", "TStream", true},
  };
  for (const auto& c : classes) {
    EXPECT_EQ(c.desc.Name(), c.name);
    ASSERT_NE(c.desc.Parent(), nullptr) << c.name;
    EXPECT_EQ(c.desc.Parent()->Name(), c.parent) << c.name;
    EXPECT_TRUE(c.desc.InheritsFrom(TObject::StaticClass())) << c.name;
    std::unique_ptr<TObject> made(c.desc.Allocate());
    EXPECT_EQ(made != nullptr, c.creatable) << c.name;
    if (made) {
      EXPECT_EQ(made->ClassName(), c.name);
      EXPECT_EQ(&made->ClassType(), &c.desc) << c.name;
    }
  }
}

}  // namespace
}  // namespace kx
