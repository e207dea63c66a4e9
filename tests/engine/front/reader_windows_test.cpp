// The tokenizer and the XML reader answer most questions from shortcuts (a
// remembered line, an ASCII key, a tag found whole in the read buffer).
// These tests put the cases those shortcuts do not cover next to the ones
// they do, and check that both give the same answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/front/fs_iparser.h"
#include "engine/front/fs_xml.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

// line:column counted the slow way: every LF ends a line and belongs to it.
std::string CountedLineColumn(const std::string& text, int position) {
  int line = 1;
  int column = 1;
  for (int i = 1; i < position && i <= static_cast<int>(text.size()); ++i) {
    if (text[static_cast<std::size_t>(i - 1)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// A short text with empty lines, and one with columns of one to four
// digits, tabs (one column each), CR LF line ends and lines past the
// ninth.
std::string DigitCountsText() {
  std::string text = "a\tb\r\n" + std::string(150, 'x') + "\r\n\t\t" + std::string(1100, 'y') + "\n";
  for (int line = 0; line < 12; ++line) text += std::string(static_cast<std::size_t>(line * 9), ' ') + "z\r\n";
  return text + "end";
}

TEST(TokenizerPositions, LineColumnDoesNotDependOnTheOrderOfQuestions) {
  for (const std::string& text : {std::string("one\r\n\n  two three\nfour\n\nfive"), DigitCountsText()}) {
    TfsParser parser;
    parser.LoadText(text);
    std::vector<int> positions;
    for (int p = 1; p <= static_cast<int>(text.size()) + 1; ++p) positions.push_back(p);
    std::mt19937 random(7);
    // In order first (each question on the line of the last or the next),
    // then in random orders; up to the position behind the last character.
    for (int round = 0; round < 3; ++round) {
      if (round > 0) std::shuffle(positions.begin(), positions.end(), random);
      for (int p : positions) {
        ASSERT_EQ(parser.LineColumnText(p), CountedLineColumn(text, p)) << p;
        std::string appended = "pos=";
        parser.AppendLineColumn(appended, p);
        ASSERT_EQ(appended, "pos=" + CountedLineColumn(text, p)) << p;
      }
    }
  }
  TfsParser parser;
  parser.LoadText(DigitCountsText());
  std::string last;
  parser.AppendLineColumn(last, static_cast<int>(DigitCountsText().size()) + 1);
  EXPECT_EQ(last, "16:4");
  // A new text forgets the line of the last question.
  parser.LoadText("x");
  EXPECT_EQ(parser.LineColumnText(2), "1:2");
}

TEST(TokenizerReservedWords, LongAndNonAsciiWordsAreFoundLikeShortOnes) {
  const std::string long_word(80, 'w');
  const std::string long_upper(80, 'W');
  struct Case {
    std::string word;
    bool reserved;
  };
  const std::vector<Case> cases = {
      {"BEGIN", true},
      {"be", false},                  // shorter than every reserved word
      {long_upper, true},             // longer than the ASCII key buffer
      {long_word + "x", false},
      {"caf\xC3\xA9", true},          // not ASCII: folded through the code page
      {"CAF\xC3\x89", true},
      {"caf", false},
  };
  TfsParser parser;
  parser.AddReservedWord("begin");
  parser.AddReservedWord(long_word);
  parser.AddReservedWord("caf\xC3\xA9");
  for (const Case& c : cases) EXPECT_EQ(parser.IsReservedWord(c.word), c.reserved) << c.word;
  parser.ClearReservedWords();
  EXPECT_FALSE(parser.IsReservedWord("begin"));
}

TEST(TokenizerBlanks, SettingsChangedDirectlyAreHonouredAtOnce) {
  struct Case {
    std::string text;
    std::string line_comment;
    std::string skip;
    std::string word;
  };
  const std::vector<Case> cases = {
      {"#note\nword", "#", "", "word"},
      {"#note\nword", "//", "", ""},        // '#' is a plain character here
      {"%\n  word", "//", "%", "word"},     // continuation character
      {"word", "#", "%", "word"},
  };
  for (const Case& c : cases) {
    TfsParser parser;
    parser.LoadText(c.text);
    parser.SkipBlanks();  // under the default settings first
    parser.SetPosition(1);
    parser.commentline1 = c.line_comment;
    parser.skipchar = c.skip;
    EXPECT_EQ(parser.TakeWord(), c.word) << c.text;
  }
}

// A compact picture of a tree: name{text}(children...).
std::string Dump(const TfsXMLItem& item) {
  std::string out = item.Name + "{" + item.Text + "}";
  if (item.Count() == 0) return out;
  out += "(";
  for (int i = 0; i < item.Count(); ++i) out += (i ? "," : "") + Dump(*item.Items(i));
  return out + ")";
}

std::string LoadDump(const std::string& text) {
  TfsXMLDocument doc;
  TMemoryStream stream(text);
  doc.LoadFromStream(stream);
  return Dump(*doc.Root());
}

// The reader takes the stream in 4096-byte pieces: a tag, a comment or a
// broken tag that straddles the end of a piece reads as anywhere else.
TEST(XmlReaderPieces, TagsAcrossThePieceBoundaryReadAsAnywhereElse) {
  struct Case {
    std::string body;
    std::string tree;  // empty: the text is malformed
  };
  const std::vector<Case> cases = {
      {R"(<item text="a b" pos="1:2"/>)", R"(root{}(item{text="a b" pos="1:2"}))"},
      {"<item><!-- <x/> --></ITEM>", "root{}(item{})"},
      {"<open ></OPEN>", "root{}(open{})"},
      {"<bad <x/>", ""},
      {"<item></other>", ""},
  };
  const std::string head = "<?xml version=\"1.0\"?><root>";
  for (const Case& c : cases) {
    for (std::size_t pad = 4070; pad <= 4100; ++pad) {
      const std::string text = head + std::string(pad - head.size(), ' ') + c.body + "</root>";
      if (c.tree.empty()) {
        EXPECT_THROW(LoadDump(text), Exception) << c.body << " at " << pad;
      } else {
        EXPECT_EQ(LoadDump(text), c.tree) << c.body << " at " << pad;
      }
    }
  }
}

// The builder takes tags as the reader would read them; a tag list and the
// same tags written as text build the same tree, and malformed nesting is
// rejected by both.
TEST(XmlTreeBuilder, BuildsWhatTheReaderBuildsFromTheSameTags) {
  struct Case {
    std::vector<std::string> tags;  // texts between "<" and ">"
    bool malformed;
  };
  const std::vector<Case> cases = {
      {{"program", "a pos=\"1:1\"", "b text=\"x\"/", "/a", "/program"}, false},
      {{"program", "a", "/A", "c/", "/PROGRAM"}, false},
      {{"program", "a", "b", "/program"}, true},      // b is still open
      {{"program", "a/ x", "/program"}, true},        // a slash before the attributes
      {{"program", "a"}, false},                      // missing end tags at the end
      {{"program", "", "/program"}, false},           // a tag without a name ends the list
  };
  for (const Case& c : cases) {
    std::string text = "<?xml version=\"1.0\"?>";
    for (const std::string& tag : c.tags) text += "<" + tag + ">\r\n";
    TfsXMLItem built;
    bool builder_threw = false;
    try {
      TfsXMLTreeBuilder builder(built);
      std::string name;
      std::string attributes;
      bool more = true;
      for (std::size_t i = 0; more && i <= c.tags.size(); ++i) {
        if (i < c.tags.size()) {
          SplitXmlTag(c.tags[i], name, attributes);
        } else {
          name.clear();
          attributes.clear();
        }
        more = builder.Feed(name, attributes);
      }
      for (name.clear(); more; name.clear()) more = builder.Feed(name, attributes);
    } catch (const Exception&) {
      builder_threw = true;
    }
    EXPECT_EQ(builder_threw, c.malformed) << text;
    if (c.malformed) {
      EXPECT_THROW(LoadDump(text), Exception) << text;
    } else {
      EXPECT_EQ(Dump(built), LoadDump(text)) << text;
    }
  }
}

}  // namespace
}  // namespace kx
