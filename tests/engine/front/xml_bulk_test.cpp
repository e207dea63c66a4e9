// Elements made by TfsXMLBulkBuilder share blocks of memory, but each must
// behave as an element made by Add: moved to other trees, given more
// children than it was made with, destroyed alone, outliving the tree it
// was made in. A block goes with the last element in it, so a tree
// destroyed part by part gives its memory back as it goes (under the
// sanitizers a block freed too early, or never, fails these tests).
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

// A bulk element's text lives in the pool: what is taken from it must own
// its copy, and changing it must not write into the pool.
TEST(XmlBulk, TextsTakenFromBulkElementsOutliveThePool) {
  TfsXMLText moved;
  TfsXMLText copied;
  std::string plain;
  TfsXMLItem heap_item;
  {
    TfsXMLDocument doc;
    TfsXMLBulkBuilder builder;
    TfsXMLItem* a = BuildSample(builder, *doc.Root());
    moved = std::move(a->Text);
    copied = a->Items(0)->Text;
    plain = a->Items(0)->Text.str();
    heap_item.Text = std::move(a->Items(0)->Text);
  }
  EXPECT_EQ(moved, "x=\"1\"");
  EXPECT_EQ(copied, "y=\"2\"");
  EXPECT_EQ(plain, "y=\"2\"");
  EXPECT_EQ(heap_item.Prop("y"), "2");
  EXPECT_STREQ(moved.c_str(), "x=\"1\"");
}

TEST(XmlBulk, ChangedTextsOfBulkElementsLeaveTheirNeighboursAlone) {
  TfsXMLDocument doc;
  TfsXMLBulkBuilder builder;
  TfsXMLItem* a = BuildSample(builder, *doc.Root());
  TfsXMLItem* b = a->Items(0);
  a->SetProp("x", "a longer value than before");
  b->Text.pop_back();
  EXPECT_EQ(b->Text, "y=\"2");
  EXPECT_STREQ(b->Text.c_str(), "y=\"2");  // still ends where the text ends
  b->Text = b->Text.view().substr(2);        // from a part of itself
  EXPECT_EQ(b->Text, "\"2");
  EXPECT_EQ(a->Prop("x"), "a longer value than before");
  EXPECT_EQ(a->Items(1)->Text, "");
  EXPECT_EQ(Written(*a), "<a x=\"a longer value than before\"><b \"2/><c/></a>");
}

// Enough elements for the pool to go through its growing blocks into large
// ones; an element from the last block outlives the tree.
TEST(XmlBulk, LargeTreesKeepEveryElement) {
  constexpr int kCount = 60000;
  auto doc = std::make_unique<TfsXMLDocument>();
  TfsXMLDocument other;
  {
    TfsXMLBulkBuilder builder;
    TfsXMLItem* list = builder.AddChild(*doc->Root(), "list", "", kCount);
    for (int i = 0; i < kCount; ++i) builder.AddChild(*list, "item", "n=\"" + std::to_string(i) + "\"", 0);
    ASSERT_EQ(list->Count(), kCount);
    for (int i : {0, 1, kCount / 2, kCount - 1}) EXPECT_EQ(list->Items(i)->Prop("n"), std::to_string(i));
    other.Root()->AddItem(list->Items(kCount - 1));
  }
  doc.reset();
  EXPECT_EQ(other.Root()->Items(0)->Prop("n"), std::to_string(kCount - 1));
}

// As the compiler consumes a syntax tree: the parts go one after the other,
// in the order they were built, while the rest of the tree is still read.
// The parts fill many blocks, small and large; one element moved to another
// document keeps its block alive after everything else has gone.
TEST(XmlBulk, TreesDestroyedPartByPartKeepWhatIsLeft) {
  constexpr int kParts = 400;
  constexpr int kPerPart = 200;
  const auto text = [](int part, int item) { return "n=\"" + std::to_string(part) + "." + std::to_string(item) + "\""; };
  TfsXMLDocument doc;
  TfsXMLDocument other;
  {
    TfsXMLBulkBuilder builder;
    for (int p = 0; p < kParts; ++p) {
      TfsXMLItem* part = builder.AddChild(*doc.Root(), "part", "", kPerPart);
      for (int i = 0; i < kPerPart; ++i) builder.AddChild(*part, "item", text(p, i), 0);
    }
  }
  other.Root()->AddItem(doc.Root()->Items(7)->Items(3));
  for (int p = 0; p < kParts; ++p) {
    ASSERT_EQ(doc.Root()->Count(), kParts - p);
    const TfsXMLItem* part = doc.Root()->Items(0);
    ASSERT_EQ(part->Count(), p == 7 ? kPerPart - 1 : kPerPart);
    EXPECT_EQ(part->Items(0)->Text, text(p, 0));
    EXPECT_EQ(part->Items(part->Count() - 1)->Text, text(p, kPerPart - 1));
    if (p + 1 < kParts) {
      EXPECT_EQ(doc.Root()->Items(1)->Items(1)->Text, text(p + 1, 1));
    }
    delete doc.Root()->Items(0);
  }
  EXPECT_EQ(doc.Root()->Count(), 0);
  ASSERT_EQ(other.Root()->Count(), 1);
  EXPECT_EQ(other.Root()->Items(0)->Prop("n"), "7.3");
}

}  // namespace
}  // namespace kx
