// The XML element model: attribute escaping and lookup, element operations,
// the reader (with its broken-input fixtures) and the one-line writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/front/fs_xml.h"
#include "platform/exceptions.h"
#include "tests/support/row_names.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

using namespace std::string_literals;

// Takes the XML model from single texts and attributes up to whole documents, and checks what the
// reader accepts, what it rejects and what the writer gives back. Dump turns a tree into one
// string, so that two trees compare in a single check, while Save and Load pass documents through
// memory streams. Many tests save, load and save again and expect the same text. Malformed input
// must raise an Exception that says "Invalid file format". Fixtures are looked up beside this
// source file through __FILE__, so they have to stay readable at the path it was compiled from.
std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "xml" / name;
}

// A compact picture of a tree: name{text}(children...).
std::string Dump(const TfsXMLItem& item) {
  // Text goes in as stored, with its references not decoded, so equal dumps mean equal raw
  // attribute texts. Data is not shown and needs a check of its own.
  std::string out = item.Name + "{" + item.Text + "}";
  if (item.Count() == 0) return out;
  out += "(";
  // One call per level of the tree, so this suits shallow trees only; the test with 100000 levels
  // measures the saved size instead.
  for (int i = 0; i < item.Count(); ++i) out += (i ? "," : "") + Dump(*item.Items(i));
  return out + ")";
}

// The bytes are taken straight after SaveToStream, which therefore has to have written everything
// out by the time it returns.
std::string Save(const TfsXMLDocument& doc) {
  TMemoryStream stream;
  doc.SaveToStream(stream);
  return stream.Bytes();
}

void Load(TfsXMLDocument& doc, std::string_view text) {
  TMemoryStream stream(text);
  doc.LoadFromStream(stream);
}

// Both sides are std::string so that a case can hold a zero byte, as the result for code 0 does; a
// plain char pointer would end there.
struct TextCase {
  std::string in;
  std::string out;
};

// An ampersand is escaped even where it already begins a reference. Without that, a text that
// merely looks like a reference would come back decoded. Apostrophes, tabs and bytes above 127
// stay as they are.
TEST(XmlText, EscapeTurnsMarkupAndLineEndsIntoReferences) {
  const std::vector<TextCase> cases = {
      {"plain 'text'", "plain 'text'"},
      {"a>b<c", "a&#62;b&#60;c"},
      {"\"q\"", "&#34;q&#34;"},
      {"l1\r\nl2", "l1&#13;&#10;l2"},
      {"&", "&#38;"},
      {"&quot;", "&#38;quot;"},
      {"&#65;", "&#38;#65;"},
      {"\t\xE9", "\t\xE9"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(EscapeXmlText(c.in), c.out) << c.in;
}

// Decoding is a single pass that keeps whatever is not a complete reference. Code 321 is 256 + 65,
// so its low 8 bits give 65, the letter A. An ampersand directly before a reference is kept and
// does not hide the reference.
TEST(XmlText, UnescapeDecodesNumericReferencesAndQuot) {
  const std::vector<TextCase> cases = {
      {"x&#62;y", "x>y"},
      {"a&quot;b c", "a\"b c"},
      {"&#65;&#66;", "AB"},
      {"&&#65;", "&A"},
      {"&#321;", "A"},            // low 8 bits of the code
      {"&#0;", "\0"s},
      {"&amp;", "&amp;"},         // named references other than quot stay
      {"&lt;", "&lt;"},
      {"&quot", "&quot"},
      {"&#65", "&#65"},           // no ";" behind: kept as it is
      {"&#6x;", "&#6x;"},         // not a decimal code: kept
      {"&#;5;", "&#;5;"},
      {"&# 5;", "&# 5;"},
      {"&#-5;", "&#-5;"},
      {"&", "&"},
      {"a&", "a&"},
      {"&#38;#65;", "&#65;"},     // decoded once, not again
  };
  for (const TextCase& c : cases) EXPECT_EQ(UnescapeXmlText(c.in), c.out) << c.in;
}

// Every text must come back unchanged from a syntax-tree attribute, also
// one that looks like a reference.
TEST(XmlText, EveryTextSurvivesTheRoundTrip) {
  std::string all_bytes;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
  const std::vector<std::string> texts = {"&#65;", "a&quot;b", "&amp;&lt;", "&#38;", "&", "&#", "&#;",
                                          "'x'", "a\r\nb", all_bytes};
  for (const std::string& text : texts) {
    EXPECT_EQ(UnescapeXmlText(EscapeXmlText(text)), text) << text;
    TfsXMLItem item;
    item.SetProp("text", text);
    EXPECT_EQ(item.Prop("text"), text) << text;
    // The writer puts Text into the tag as it stands, so a raw angle bracket here could end or
    // break the tag, and a raw line end would spoil the one-line output.
    EXPECT_EQ(item.Text.find_first_of("<>\r\n"), std::string::npos) << "markup left in " << item.Text;
  }
}

// The lookup ignores case and wants the name at the start or after a space, with the equals sign
// and a double quote directly behind it. It does not keep track of quotes, which is why a match
// inside another value counts. A missing attribute and an empty one both give an empty string.
TEST(XmlItem, PropGetFindsExactlyWrittenAttributes) {
  struct Case {
    std::string text;
    std::string name;
    std::string value;
  };
  const std::vector<Case> cases = {
      {R"(text="x" pos="1:5")", "pos", "1:5"},
      {R"(text="x" pos="1:5")", "TEXT", "x"},
      {R"(TEXT="x")", "text", "x"},
      {R"(xpos="1" pos="2")", "pos", "2"},   // a name must stand after a space
      {R"(a="1"   pos="2")", "pos", "2"},    // behind a run of spaces
      {R"(a="x pos=" pos="2")", "pos", " pos="},  // inside a value, first match wins
      {R"(a="1" a="2")", "a", "1"},          // the first occurrence wins
      {R"(pos = "1")", "pos", ""},
      {"pos='1'", "pos", ""},
      {R"(a="x&#62;y")", "a", "x>y"},
      {R"(a="" b="2")", "a", ""},
      {R"(a="open)", "a", "open"},           // no closing quote: to the end
      {"", "a", ""},
  };
  for (const Case& c : cases) {
    TfsXMLItem item;
    item.Text = c.text;
    EXPECT_EQ(item.Prop(c.name), c.value) << c.text << " / " << c.name;
  }
}

// A replaced attribute keeps its place but takes the caller's spelling of the name, so b becomes
// B. An appended one is set off by one space, and a space already at the end is not doubled. A
// value without its closing quote is replaced up to the end of the text and closed.
TEST(XmlItem, PropSetReplacesInPlaceOrAppends) {
  struct Case {
    std::string text;
    std::string name;
    std::string value;
    std::string result;
  };
  const std::vector<Case> cases = {
      {R"(a="1" b="2")", "a", "9", R"(a="9" b="2")"},
      {R"(a="1" b="2" c="3")", "B", "x", R"(a="1" B="x" c="3")"},
      {R"(a="1")", "b", "2", R"(a="1" b="2")"},
      {R"(a="1" )", "b", "2", R"(a="1" b="2")"},
      {"", "b", "2", R"(b="2")"},
      {R"(a="1")", "a", "x<\"y\">", R"(a="x&#60;&#34;y&#34;&#62;")"},
      {R"(a="1" b="2")", "b", "", R"(a="1" b="")"},
      {R"(a="open)", "a", "z", R"(a="z")"},
  };
  for (const Case& c : cases) {
    TfsXMLItem item;
    item.Text = c.text;
    item.SetProp(c.name, c.value);
    EXPECT_EQ(item.Text, c.result) << c.text << " / " << c.name;
  }
}

TEST(XmlItem, ChildListOperations) {
  TfsXMLItem root;
  TfsXMLItem* a = root.Add();
  a->Name = "a";
  TfsXMLItem* b = root.Add();
  b->Name = "B";
  // Find ignores case, here b against B, and returns an index, with -1 for no match. Unlike
  // FindItem it adds nothing.
  EXPECT_EQ(root.Find("b"), 1);
  EXPECT_EQ(root.Find("c"), -1);
  EXPECT_EQ(root.FindItem("A"), a);

  TfsXMLItem* c = root.FindItem("c");  // missing: created and appended
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(c->Name, "c");
  EXPECT_EQ(c->Parent(), &root);

  root.AddItem(a);  // an existing child moves to the end
  EXPECT_EQ(Dump(root), "{}(B{},c{},a{})");

  TfsXMLItem* inner = b->Add();
  inner->Name = "inner";
  root.InsertItem(0, inner);  // moved from another parent
  EXPECT_EQ(Dump(root), "{}(inner{},B{},c{},a{})");
  EXPECT_EQ(inner->Parent(), &root);
  EXPECT_EQ(b->Count(), 0);

  // The list holds four children here, so index 4 is the position behind the last one and the
  // insertion appends.
  root.InsertItem(4, std::make_unique<TfsXMLItem>())->Name = "last";
  // The element moves from index 3 to 2 within the same list, and c shifts up to 3.
  root.InsertItem(2, a);
  EXPECT_EQ(Dump(root), "{}(inner{},B{},a{},c{},last{})");

  root.Add()->Name = "gone";
  // Five children stay throughout, so index 5 is each time the one just added. After the second
  // deletion 5 equals the count and is out of range.
  root.DeleteItem(5);
  root.Add()->Add()->Name = "deep";
  root.DeleteItem(5);  // with its children
  EXPECT_THROW(root.DeleteItem(5), EListError);
  EXPECT_THROW(root.DeleteItem(-1), EListError);
  EXPECT_EQ(Dump(root), "{}(inner{},B{},a{},c{},last{})");

  EXPECT_EQ(inner->Root(), &root);
  EXPECT_EQ(root.Root(), &root);

  delete c;  // destroying a child takes it out of its parent's list
  EXPECT_EQ(Dump(root), "{}(inner{},B{},a{},last{})");
  root.Clear();
  EXPECT_EQ(root.Count(), 0);
}

TEST(XmlItem, BadIndexesAndCyclesAreErrorsThatChangeNothing) {
  TfsXMLItem root;
  TfsXMLItem* a = root.Add();
  TfsXMLItem* b = a->Add();
  EXPECT_THROW(root.Items(1), EListError);
  EXPECT_THROW(root.Items(-1), EListError);
  EXPECT_THROW(root.InsertItem(2, a), EListError);  // only index 0 exists after the move
  // Putting an element under its own descendant would close a loop that no longer hangs on the
  // root, so the move is refused before anything is unlinked.
  EXPECT_THROW(b->AddItem(a), EListError);           // an ancestor
  EXPECT_THROW(a->AddItem(a), EListError);
  EXPECT_THROW(a->AddItem(static_cast<TfsXMLItem*>(nullptr)), EListError);
  TfsXMLDocument doc;
  // The root belongs to its document and cannot be moved under another element.
  EXPECT_THROW(a->AddItem(doc.Root()), EListError);
  EXPECT_EQ(Dump(root), "{}({}({}))");
  try {
    root.Items(5);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
}

TEST(XmlItem, CopyFromMakesADeepCopy) {
  TfsXMLDocument doc;
  Load(doc, R"(<?xml version="1.0"?><a x="1"><b y="2"><c/></b><d/></a>)");
  // Data is set by hand because the reader has no text for it; the copy must carry it too, which
  // Dump cannot show.
  doc.Root()->Items(0)->Data = 7;

  TfsXMLItem copy;
  copy.Add()->Name = "old";
  copy.CopyFrom(*doc.Root());
  EXPECT_EQ(Dump(copy), Dump(*doc.Root()));
  EXPECT_EQ(copy.Items(0)->Data, 7);
  EXPECT_NE(copy.Items(0), doc.Root()->Items(0));
  EXPECT_EQ(copy.Items(0)->Parent(), &copy);

  // From its own subtree: the source is read before the old children go.
  TfsXMLItem* b = doc.Root()->Items(0);
  // The source is itself one of the children being replaced, so b must not be used after this
  // call. The root takes over its name, text and children.
  doc.Root()->CopyFrom(*b);
  EXPECT_EQ(Dump(*doc.Root()), "b{y=\"2\"}(c{})");
}

struct ReadCase {
  std::string body;  // behind the header
  std::string tree;
};

class XmlReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(XmlReadTest, ReadsTheShapesTheWriterAndGrammarsUse) {
  TfsXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?>" + GetParam().body);
  EXPECT_EQ(Dump(*doc.Root()), GetParam().tree);
}

// The expected trees fix several rules: text between tags is dropped, an end tag matches its start
// tag regardless of case, references in Text stay undecoded, and a document without elements
// leaves the root without a name.
INSTANTIATE_TEST_SUITE_P(Xml, XmlReadTest, ::testing::Values(
    ReadCase{R"(<a x="1"/>)", R"(a{x="1"})"},
    ReadCase{R"(<a x="1" />)", R"(a{x="1" })"},     // the space before the slash stays
    ReadCase{"<a/>", "a{}"},
    ReadCase{"<a >", "a{}"},
    ReadCase{"<a></a>", "a{}"},
    ReadCase{"<a><b/><c><d/></c></A>", "a{}(b{},c{}(d{}))"},
    ReadCase{"<a> text <b/> more\r\n</a>", "a{}(b{})"},
    ReadCase{"<a><!-- <b/> --><c/></a>", "a{}(c{})"},
    ReadCase{"<a><!-- x ---><b/> --><c/></a>", "a{}(c{})"},  // "--->" does not close
    ReadCase{"<!-- first --><a/>", "a{}"},
    ReadCase{"<a><b><c/>", "a{}(b{}(c{}))"},          // missing end tags at the end
    ReadCase{"", "{}"},
    ReadCase{R"(<a t="x&#62;y" u="&quot;"/>)", R"(a{t="x&#62;y" u="&quot;"})"}),
    kx::test::RowName());

TEST(Xml, GrammarFixtureReadsAndWritesBackOnOneLine) {
  TfsXMLDocument doc;
  doc.LoadFromFile(Fixture("grammar.xml").string());
  TfsXMLItem* root = doc.Root();
  EXPECT_EQ(root->Name, "language");
  EXPECT_EQ(root->Prop("text"), "Demo");
  TfsXMLItem* parser = root->FindItem("parser");
  EXPECT_EQ(Dump(*parser->FindItem("keywords")), "keywords{}(begin{},end{})");
  EXPECT_EQ(parser->FindItem("errors")->Items(0)->Prop("text"), "';' expected");
  EXPECT_EQ(parser->FindItem("errors")->Items(1)->Prop("text"), "> expected");
  // FindItem would have added a missing child, so this count also shows that keywords and errors
  // were really in the file.
  EXPECT_EQ(parser->Count(), 3);  // the comment inside is gone
  EXPECT_EQ(root->Count(), 2);

  const std::string saved = Save(doc);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\"?><language text=\"Demo\"><parser><keywords><begin/>", 0), 0u);
  EXPECT_EQ(saved.find_first_of("\r\n"), std::string::npos);
  EXPECT_NE(saved.find(R"(<err2 text="&#62; expected"/>)"), std::string::npos);  // Text as read
  TfsXMLDocument again;
  Load(again, saved);
  EXPECT_EQ(Dump(*again.Root()), Dump(*root));
  // The first save has already dropped comments and line breaks, so from then on the text must no
  // longer change.
  EXPECT_EQ(Save(again), saved);
}

TEST(Xml, WriterShapes) {
  TfsXMLDocument doc;
  TfsXMLItem* root = doc.Root();
  root->Name = "program";
  root->Add()->Name = "a";
  TfsXMLItem* b = root->Add();
  b->Name = "b";
  // The writer puts a space between name and Text only if Text does not bring its own; the
  // expected output has exactly one.
  b->Text = " x=\"1\"";  // already begins with a space
  b->Add()->Name = "c";
  TfsXMLItem* d = root->Add();
  d->Name = "d";
  d->SetProp("text", "1<2");
  d->Data = 99;  // never written
  EXPECT_EQ(Save(doc), R"(<?xml version="1.0"?><program><a/><b x="1"><c/></b><d text="1&#60;2"/></program>)");
}

// Texts ending in blanks or in "/ " must not turn a parent into a
// self-closing tag when written and read again (a fuzzer find).
TEST(Xml, AnEndTagInPlaceOfTheDocumentElementIsMalformed) {
  TfsXMLDocument doc;
  EXPECT_THROW(
      {
        try {
          Load(doc, R"(<?xml version="1.0"?></expr/>)");
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "Invalid file format");
          // Thrown on so that EXPECT_THROW still sees it; swallowing it here would fail the test.
          throw;
        }
      },
      Exception);
}

// Inputs the fuzzer found: each is rejected as malformed, or what it loads
// writes, reads and writes again to the same text.
TEST(Xml, FuzzerFindsLoadCleanlyOrRoundTrip) {
  for (const char* name : {"fuzz_end_tag_root1.xml", "fuzz_end_tag_root2.xml", "fuzz_end_tag_root3.xml", "fuzz_nameless_root.xml", "fuzz_slash_before_text.xml"}) {
    SCOPED_TRACE(name);
    TfsXMLDocument first;
    try {
      first.LoadFromFile(Fixture(name).string());
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid file format");
      continue;
    }
    // The comparison is with this first output, not with the fixture, since reading may drop
    // things that are never written back.
    const std::string written = Save(first);
    TfsXMLDocument second;
    Load(second, written);
    EXPECT_EQ(Save(second), written);
  }
}

// In the first input the text of a ends in a slash and two blanks. Were the blanks lost, the slash
// would stand right before the closing bracket, the tag would close itself and b would no longer
// be its child.
TEST(Xml, TrailingBlanksInTagTextsSurviveTheRoundTrip) {
  const char* inputs[] = {
      R"(<?xml version="1.0"?><r><a x/  ><b/></a></r>)",
      R"(<?xml version="1.0"?><r><a x   ><b/></a><c y/ /></r>)",
      R"(<?xml version="1.0"?>)",  // no element at all
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    TfsXMLDocument first;
    Load(first, input);
    const std::string written = Save(first);
    TfsXMLDocument second;
    Load(second, written);
    EXPECT_EQ(Dump(*second.Root()), Dump(*first.Root()));
    EXPECT_EQ(Save(second), written);
  }
}

// A failed load does not roll back: elements read before the error stay in the root, and callers
// that catch the exception find them there.
TEST(Xml, BrokenFixturesRaiseInvalidFileFormatAndKeepWhatWasRead) {
  struct Case {
    std::string file;
    std::string tree;  // what stays in the root
  };
  const std::vector<Case> cases = {
      {"no_header.xml", "{}"},
      {"lt_inside_tag.xml", "root{}"},
      {"tag_open_at_end.xml", "root{}(a{x=\"1\"})"},
      {"end_tag_mismatch.xml", "root{}(a{},b{}(c{}))"},
  };
  for (const Case& c : cases) {
    TfsXMLDocument doc;
    try {
      doc.LoadFromFile(Fixture(c.file).string());
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid file format") << c.file;
    }
    EXPECT_EQ(Dump(*doc.Root()), c.tree) << c.file;
  }
  TfsXMLDocument doc;
  doc.LoadFromFile(Fixture("truncated.xml").string());
  // Elements still open when the input ends are accepted, whereas input that ends inside a tag is
  // an error, as the third case above shows.
  EXPECT_EQ(Dump(*doc.Root()), "root{}(a{}(b{}))");
}

// The stream is left just behind the document, also when the document
// spans several read buffers and does not start at the stream's beginning.
TEST(Xml, StreamPositionEndsBehindTheDocument) {
  // One child makes a document of 47 bytes, so the position must end at 6 + 47 = 53. With 2000
  // children it grows to 30924 bytes.
  for (const int children : {1, 2000}) {
    TfsXMLDocument source;
    for (int i = 0; i < children; ++i) {
      TfsXMLItem* item = source.Root()->Add();
      item->Name = "item";
      item->SetProp("n", std::to_string(i));
    }
    source.Root()->Name = "list";
    const std::string document = Save(source);

    TMemoryStream stream("PREFIX" + document + "<tail/>");
    stream.SetPosition(6);
    TfsXMLDocument doc;
    doc.LoadFromStream(stream);
    EXPECT_EQ(doc.Root()->Count(), children);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(6 + document.size())) << children;
  }
  TMemoryStream two("<?xml?><a/><?xml?><b/>");
  TfsXMLDocument doc;
  doc.LoadFromStream(two);
  EXPECT_EQ(doc.Root()->Name, "a");
  // The second load starts where the first one stopped, and it replaces the old tree instead of
  // adding to it.
  doc.LoadFromStream(two);
  EXPECT_EQ(doc.Root()->Name, "b");
}

TEST(Xml, DeepNestingDoesNotExhaustTheStack) {
  const int depth = 100000;
  std::string text = "<?xml?>";
  for (int i = 0; i < depth; ++i) text += "<e>";
  TfsXMLDocument doc;
  Load(doc, text);
  const std::string saved = Save(doc);
  // The header takes 21 bytes, each of the 99999 outer elements 3 for its start tag and 4 for its
  // end tag, and the innermost one 4, which makes 700018.
  EXPECT_EQ(saved.size(), 21 + (depth - 1) * 7 + 4u);  // <e>...<e/>...</e>
  TfsXMLItem copy;
  copy.CopyFrom(*doc.Root());
  TfsXMLItem* leaf = &copy;
  while (leaf->Count() > 0) leaf = leaf->Items(0);
  // Root has to climb 99999 parents here, and both trees are then destroyed at the end of the
  // test, so none of these steps may use stack for every level.
  EXPECT_EQ(leaf->Root(), &copy);
}

TEST(Xml, ArbitraryBytesAreReadOrRejectedCleanly) {
  // A fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(77);
  const std::string alphabet = "<>/!-?xml a=\"\" ";
  int accepted = 0;
  int rejected = 0;
  for (int round = 0; round < 5000; ++round) {
    // Every second text starts with a header, so that the random part also gets past the header
    // check.
    std::string text = round % 2 ? "<?xml?>" : "";
    const std::size_t length = random() % 80;
    for (std::size_t i = 0; i < length; ++i)
      text += random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    TfsXMLDocument doc;
    try {
      Load(doc, text);
      ++accepted;
    } catch (const Exception& e) {
      ++rejected;
      EXPECT_STREQ(e.what(), "Invalid file format") << text;
    }
  }
  // Both counts must be above zero, or the loop would have tried only one of the two outcomes.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(rejected, 0);
}

// Trees built through the model, with any bytes in attribute values, are
// written and read back unchanged.
TEST(Xml, BuiltTreesSurviveWritingAndReading) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    TfsXMLDocument doc;
    std::vector<TfsXMLItem*> items{doc.Root()};
    std::map<std::string, std::string> values;
    doc.Root()->Name = "program";
    for (int i = 0; i < 40; ++i) {
      // The parent is drawn from all elements made so far, which gives trees of mixed depth. The
      // pointers in items must stay valid while the child lists grow.
      TfsXMLItem* item = items[random() % items.size()]->Add();
      // The running number makes each name unique, so a name can serve as the key in values.
      item->Name = std::string(1, static_cast<char>('a' + random() % 26)) + std::to_string(i);
      std::string value(random() % 12, '\0');
      for (char& c : value) c = static_cast<char>(random() % 256);
      item->SetProp("text", value);
      values[item->Name.str()] = value;
      item->SetProp("pos", std::to_string(i) + ":1");
      items.push_back(item);
    }
    TfsXMLDocument again;
    Load(again, Save(doc));
    ASSERT_EQ(Dump(*again.Root()), Dump(*doc.Root()));
    // Every value decodes to exactly what was set.
    std::vector<const TfsXMLItem*> walk{again.Root()};
    int checked = 0;
    while (!walk.empty()) {
      const TfsXMLItem* item = walk.back();
      walk.pop_back();
      for (int i = 0; i < item->Count(); ++i) walk.push_back(item->Items(i));
      // The root has no entry in values, and at would throw for it.
      if (item == again.Root()) continue;
      EXPECT_EQ(item->Prop("text"), values.at(item->Name.str()));
      ++checked;
    }
    // Without this count a walk that missed elements would still pass.
    EXPECT_EQ(checked, 40);
  }
}

TEST(Xml, FilesRoundTripAndMissingFilesRaiseFileErrors) {
  const test::TempDir dir;
  const std::string file = (dir / "tree.xml").string();
  TfsXMLDocument doc;
  doc.Root()->Name = "a";
  TfsXMLItem* child = doc.Root()->Add();
  child->Name = "b";
  child->SetProp("v", "1 & 2");
  doc.SaveToFile(file);
  doc.SaveToFile(file);  // truncates
  TfsXMLDocument read;
  read.LoadFromFile(file);
  EXPECT_EQ(read.Root()->Items(0)->Prop("v"), "1 & 2");
  // Equal sizes show that the second save replaced the first; appending would have doubled the
  // file.
  EXPECT_EQ(std::filesystem::file_size(file), Save(doc).size());
  EXPECT_THROW(read.LoadFromFile((dir / "missing.xml").string()), EFOpenError);
  EXPECT_THROW(doc.SaveToFile((dir / "no" / "such.xml").string()), EFCreateError);
}

}  // namespace
}  // namespace kx
