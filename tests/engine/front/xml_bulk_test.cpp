// Elements made by TfsXMLBulkBuilder share one pool of memory, but each must
// behave as an element made by Add: moved to other trees, given more
// children than it was made with, destroyed alone, outliving the tree it
// was made in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

std::string Written(const TfsXMLItem& item) {
  TMemoryStream stream;
  TfsXMLWriter writer(stream);
  writer.WriteElement(item);
  writer.Flush();
  return stream.Bytes();
}

// <a x="1"><b y="2"/><c/></a> under root, made in bulk.
TfsXMLItem* BuildSample(TfsXMLBulkBuilder& builder, TfsXMLItem& root) {
  TfsXMLItem* a = builder.AddChild(root, "a", "x=\"1\"", 2);
  builder.AddChild(*a, "b", "y=\"2\"", 0);
  builder.AddChild(*a, "c", "", 0);
  return a;
}

TEST(XmlBulk, BulkElementsReadAndWriteAsAnyOther) {
  TfsXMLDocument doc;
  TfsXMLItem* a = nullptr;
  {
    TfsXMLBulkBuilder builder;
    a = BuildSample(builder, *doc.Root());
  }
  ASSERT_EQ(doc.Root()->Count(), 1);
  EXPECT_EQ(a->Parent(), doc.Root());
  EXPECT_EQ(a->Prop("x"), "1");
  EXPECT_EQ(a->Items(0)->Prop("y"), "2");
  EXPECT_EQ(a->Items(1)->Root(), doc.Root());
  EXPECT_EQ(Written(*a), "<a x=\"1\"><b y=\"2\"/><c/></a>");
  EXPECT_THROW(a->Items(2), EListError);
}

TEST(XmlBulk, ListsGrowPastTheirPlannedSizeAndKeepTheirOrder) {
  TfsXMLDocument doc;
  TfsXMLBulkBuilder builder;
  TfsXMLItem* a = BuildSample(builder, *doc.Root());
  for (int i = 0; i < 10; ++i) a->Add()->Name = "n" + std::to_string(i);
  a->InsertItem(0, std::make_unique<TfsXMLItem>())->Name = "first";
  builder.AddChild(*a, "last", "", 0);
  ASSERT_EQ(a->Count(), 14);
  EXPECT_EQ(a->Items(0)->Name, "first");
  EXPECT_EQ(a->Items(1)->Name, "b");
  EXPECT_EQ(a->Items(12)->Name, "n9");
  EXPECT_EQ(a->Items(13)->Name, "last");
  a->InsertItem(1, a->Items(13));  // a move inside the list
  EXPECT_EQ(a->Items(1)->Name, "last");
  EXPECT_EQ(a->Count(), 14);
}

TEST(XmlBulk, BulkElementsOutliveTheirTreeAndDieAlone) {
  auto other = std::make_unique<TfsXMLDocument>();
  TfsXMLItem* moved = nullptr;
  {
    TfsXMLDocument doc;
    TfsXMLBulkBuilder builder;
    TfsXMLItem* a = BuildSample(builder, *doc.Root());
    moved = other->Root()->AddItem(a->Items(0));  // b leaves the tree it was made in
    delete a->Items(0);                           // c is destroyed on its own
    EXPECT_EQ(a->Count(), 0);
  }
  // The first tree and the builder are gone; b still lives in the other one.
  ASSERT_EQ(other->Root()->Count(), 1);
  EXPECT_EQ(moved->Prop("y"), "2");
  moved->Add()->Name = "child";
  EXPECT_EQ(Written(*moved), "<b y=\"2\"><child/></b>");
  other.reset();
}

TEST(XmlBulk, CopiesOfBulkElementsAreDeep) {
  TfsXMLDocument doc;
  TfsXMLItem copy;
  {
    TfsXMLBulkBuilder builder;
    copy.CopyFrom(*BuildSample(builder, *doc.Root()));
  }
  doc.Root()->Clear();
  EXPECT_EQ(Written(copy), "<a x=\"1\"><b y=\"2\"/><c/></a>");
  // And copying over a bulk element replaces its children.
  TfsXMLBulkBuilder builder;
  TfsXMLItem* target = BuildSample(builder, *doc.Root());
  target->CopyFrom(*target->Items(0));
  EXPECT_EQ(Written(*target), "<b y=\"2\"/>");
}

}  // namespace
}  // namespace kx
