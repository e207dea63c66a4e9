// Tokenizer readers, blank and comment skipping, and position texts.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "engine/front/fs_iparser.h"

namespace kx {
namespace {

using namespace std::string_literals;

struct ReadCase {
  std::string text;
  std::string token;  // expected token ("" = nothing of that kind)
  int position;       // expected position after the read
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
  return os << "text=\"" << c.text << "\"";
}

class NumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(NumberTest, ReadsTheLongestNumberForm) {
  TfsParser parser;
  parser.LoadText(GetParam().text);
  EXPECT_EQ(parser.TakeNumber(), GetParam().token);
  EXPECT_EQ(parser.Position(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Tokenizer, NumberTest, ::testing::Values(
    ReadCase{"42", "42", 3},
    ReadCase{"  42;", "42", 5},
    ReadCase{"1.5e-3", "1.5e-3", 7},
    ReadCase{"1.5E+12x", "1.5E+12", 8},
    ReadCase{"1.5e", "1.5", 4},        // incomplete exponent stays behind
    ReadCase{"1.5e+", "1.5", 4},
    ReadCase{"1e5", "1e5", 4},         // the fraction is optional
    ReadCase{"5E-2;", "5E-2", 5},
    ReadCase{"1E+5", "1E+5", 5},
    ReadCase{"1e", "1", 2},            // incomplete exponent stays behind
    ReadCase{"7e-x", "7", 2},
    ReadCase{"1.", "1", 2},            // a fraction needs a digit
    ReadCase{"1..5", "1", 2},
    ReadCase{"$1F", "$1F", 4},
    ReadCase{"$1f.5", "$1f.5", 6},
    ReadCase{"$", "", 1},
    ReadCase{"$G", "", 1},
    ReadCase{"12abc", "12", 3},
    ReadCase{"x1", "", 1},
    ReadCase{"", "", 1},
    ReadCase{"-1", "", 1}));           // the sign belongs to the expression

TEST(Tokenizer, DotsBetweenNumbersArePunctuation) {
  TfsParser parser;
  parser.LoadText("1..5");
  std::vector<std::string> tokens;
  tokens.push_back(parser.TakeNumber());
  tokens.emplace_back(parser.TakePunct());
  tokens.emplace_back(parser.TakePunct());
  tokens.push_back(parser.TakeNumber());
  EXPECT_EQ(tokens, (std::vector<std::string>{"1", ".", ".", "5"}));
}

TEST(Tokenizer, CustomHexPrefixBecomesDollar) {
  const std::vector<ReadCase> cases = {
      {"0x1F", "$1F", 5},
      {"0x1F.5", "$1F.5", 7},
      {"0xZ", "", 1},   // the prefix commits to hexadecimal digits
      {"7", "7", 2},
      {"$1F", "", 1},   // "$" is no longer a prefix
  };
  for (const ReadCase& c : cases) {
    TfsParser parser;
    parser.hexsequence = "0x";
    parser.LoadText(c.text);
    EXPECT_EQ(parser.TakeNumber(), c.token) << c;
    EXPECT_EQ(parser.Position(), c.position) << c;
  }
}

class StringTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StringTest, ReadsQuotedPartsAndCharacterCodes) {
  TfsParser parser;
  parser.LoadText(GetParam().text);
  EXPECT_EQ(parser.TakeString(), GetParam().token);
  EXPECT_EQ(parser.Position(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Tokenizer, StringTest, ::testing::Values(
    ReadCase{"'abc'", "'abc'", 6},
    ReadCase{"  'abc' x", "'abc'", 8},
    ReadCase{"'it''s'", "'it's'", 8},
    ReadCase{"''", "''", 3},
    ReadCase{"''''", "'''", 5},
    ReadCase{"'abc'#13#10", "'abc\r\n'", 12},
    ReadCase{"'a'#13#10'b'", "'a\r\nb'", 13},
    ReadCase{"#65", "'A'", 4},
    ReadCase{"#$41#$62", "'Ab'", 9},
    ReadCase{"#321", "'A'", 5},        // low 8 bits of the code
    ReadCase{"#0", "'\0'"s, 3},
    ReadCase{"#", "", 1},
    ReadCase{"#x", "", 1},
    ReadCase{"'a'#", "'a'", 4},       // a bare "#" is left behind
    ReadCase{"'a' 'b'", "'a'", 4},    // parts must touch
    ReadCase{"'a\tb'", "'a\tb'", 6},
    ReadCase{"'\xE9\xFF'", "'\xE9\xFF'", 5},
    ReadCase{"'abc\r\n'x'", "", 1},   // unterminated: back at the quote
    ReadCase{"'abc", "", 1},
    ReadCase{"'a\0b'"s, "", 1},        // control characters end the scan
    ReadCase{"'ok'#65'open", "'okA'", 8},
    ReadCase{"\"abc\"", "", 1}));      // not the quote in use

TEST(Tokenizer, DoubleQuoteStringsHaveEscapes) {
  const std::vector<ReadCase> cases = {
      {R"("a\nb")", "'a\nb'", 7},
      {R"("a\Rb")", "'a\rb'", 7},
      {R"("\x41\x4a")", "'AJ'", 11},
      {R"("\x141")", "'A'", 8},       // low 8 bits
      {R"("\xg")", "'g'", 6},         // no digit: nothing added
      {R"("\\")", "'\\'", 5},
      {R"("\"")", "'\"'", 5},
      {R"("a""b")", "'ab'", 7},       // two parts, no doubling
      {"\"a\\\r\n\"", "", 1},
      {R"("abc\)", "", 1},
      {"'x'", "", 1},
  };
  for (const ReadCase& c : cases) {
    TfsParser parser;
    parser.stringquotes = "\"";
    parser.LoadText(c.text);
    EXPECT_EQ(parser.TakeString(), c.token) << c;
    EXPECT_EQ(parser.Position(), c.position) << c;
  }
}

TEST(Tokenizer, OtherQuoteCharacterHasNoEscapes) {
  TfsParser parser;
  parser.stringquotes = "`x";  // only the first character counts
  parser.LoadText(R"(`a\n``b`)");
  EXPECT_EQ(parser.TakeString(), R"('a\n`b')");
}

TEST(Tokenizer, WordsStartWithANonDigitIdentifierCharacter) {
  const std::vector<ReadCase> cases = {
      {"abc def", "abc", 4},
      {"  _x1+", "_x1", 6},
      {"1abc", "", 1},
      {"+abc", "", 1},
      {"", "", 1},
      {"\xE9t\xE9", "", 1},
  };
  for (const ReadCase& c : cases) {
    TfsParser parser;
    parser.LoadText(c.text);
    EXPECT_EQ(parser.TakeWord(), c.token) << c;
    EXPECT_EQ(parser.Position(), c.position) << c;
  }
  TfsParser custom;
  custom.DefineIdentChars("ab-");
  custom.LoadText("a-b_c");
  EXPECT_EQ(custom.TakeWord(), "a-b");
}

// A token whose end is known already (the parser read it to see whether
// it is reserved) is taken as the reader that read it left it.
TEST(Tokenizer, KnownTokensAreTakenAsTheirReaderLeftThem) {
  TfsParser reader;
  reader.LoadText("x  abc+d");
  reader.SetPosition(2);
  const std::string_view word = reader.TakeWord();
  TfsParser known;
  known.LoadText("x  abc+d");
  known.SetPosition(reader.TokenStart());
  EXPECT_EQ(known.TakeKnownToken(reader.Position()), word);
  EXPECT_EQ(known.TokenStart(), reader.TokenStart());
  EXPECT_EQ(known.Position(), reader.Position());
  // Ends outside the text or before the position stay inside it.
  known.SetPosition(8);
  EXPECT_EQ(known.TakeKnownToken(100), "d");
  EXPECT_EQ(known.Position(), 9);
  known.SetPosition(4);
  EXPECT_EQ(known.TakeKnownToken(2), "");
  EXPECT_EQ(known.Position(), 4);
}

TEST(Tokenizer, ReservedWordsInBothComparisonModes) {
  struct Case {
    bool casesensitive;
    std::string text;
    std::string identifier;
    std::string keyword;
  };
  const std::vector<Case> cases = {
      {false, "Begin", "", "Begin"},
      {false, "BEGIN", "", "BEGIN"},
      {false, "beginx", "beginx", "beginx"},
      {false, "en", "en", "en"},
      {false, "x", "x", "x"},                      // shorter than every reserved word
      {false, "beginning", "beginning", "beginning"},  // longer than every one
      {true, "Begin", "Begin", "Begin"},
      {true, "begin", "", "begin"},
  };
  for (const Case& c : cases) {
    TfsParser parser;
    parser.AddReservedWord("end");
    parser.AddReservedWord("begin");
    parser.AddReservedWord("Begin");  // a duplicate ignoring case is kept once
    parser.casesensitive = c.casesensitive;
    parser.LoadText(c.text);
    EXPECT_EQ(parser.TakeIdentifier(), c.identifier) << c.text;
    // The position stays behind a refused identifier; the caller restores.
    EXPECT_EQ(parser.Position(), static_cast<int>(c.text.size()) + 1) << c.text;
    parser.SetPosition(1);
    EXPECT_EQ(parser.TakeKeyword(), c.keyword) << c.text;
  }
  TfsParser parser;
  parser.AddReservedWord("then");
  parser.AddReservedWord("and");
  EXPECT_EQ(parser.ReservedWords(), (std::vector<std::string>{"and", "then"}));
}

TEST(Tokenizer, PunctuationIsEveryPrintableNonAlphanumericByte) {
  for (int code = 0; code < 256; ++code) {
    TfsParser parser;
    parser.LoadText(std::string(1, static_cast<char>(code)));
    const bool expected = code > 32 && code < 127 && !std::isalnum(code);
    EXPECT_EQ(parser.TakePunct(), expected ? std::string(1, static_cast<char>(code)) : "") << code;
    EXPECT_EQ(parser.Position(), expected ? 2 : 1) << code;
  }
  TfsParser parser;
  parser.LoadText(" ;");
  EXPECT_EQ(parser.TakePunct(), "");  // no blanks skipped
}

// What a comment or blank run leaves: the next word (or punctuation when no
// word follows) and the position it starts at.
struct SkipCase {
  std::string text;
  std::string next;
  int token_start;
};

std::string NextToken(TfsParser& parser) {
  std::string word(parser.TakeWord());
  return word.empty() ? std::string(parser.TakePunct()) : word;
}

TEST(Tokenizer, SkipBlanksPassesCommentsWithTheDefaultPairs) {
  const std::vector<SkipCase> cases = {
      {" \t\r\n\x01 x", "x", 7},
      {"{ a } x", "x", 7},
      {"(* a *) x", "x", 9},
      {"(* { *) x", "x", 9},      // no nesting: "{" inside is text
      {"(* } *) x", "x", 9},
      {"{ (* } x", "x", 8},
      {"{(*}x", "x", 5},
      {"(*)*)x", "x", 6},        // the closing is looked for behind "(*"
      {"// c\r\nx", "x", 7},
      {"// c", "", 5},
      {"{ open", "", 7},          // unterminated: runs to the end
      {"(* open *", "", 10},
      {"x {", "x", 1},
      {"{", "{", 1},              // a marker as the last character is no comment
      {"a/", "a", 1},
      {" /", "/", 2},
      {"//", "", 3},
      {"{}{}(**)//\nx", "x", 12},
      {"\0x"s, "x", 2},           // a NUL is a blank
  };
  for (const SkipCase& c : cases) {
    TfsParser parser;
    parser.LoadText(c.text);
    parser.SkipBlanks();
    EXPECT_EQ(parser.TokenStart(), c.token_start) << c.text;
    EXPECT_EQ(NextToken(parser), c.next) << c.text;
  }
}

TEST(Tokenizer, CommentSettings) {
  TfsParser parser;
  parser.commentline1.clear();
  parser.commentline2 = "#";
  parser.DefineCommentBlock(1, "/*,*/");
  parser.DefineCommentBlock(2, "");  // no second pair
  const std::vector<SkipCase> cases = {
      {"# c\nx", "x", 5},
      {"// x", "/", 1},
      {"/* a */x", "x", 8},
      {"(* a *)", "(", 1},
      {"{ a }", "{", 1},
  };
  for (const SkipCase& c : cases) {
    parser.LoadText(c.text);
    parser.SkipBlanks();
    EXPECT_EQ(parser.TokenStart(), c.token_start) << c.text;
    EXPECT_EQ(NextToken(parser), c.next) << c.text;
  }
  // A pair without its closing delimiter is no pair at all (and cannot
  // stop the reader).
  parser.DefineCommentBlock(1, "<<");
  parser.LoadText("<< a");
  parser.SkipBlanks();
  EXPECT_EQ(parser.TokenStart(), 1);
  EXPECT_EQ(parser.commentblock1.open, "<<");
  EXPECT_EQ(parser.commentblock1.close, "");
}

// Significant line ends: a line comment behind code leaves its CR for
// TakeLineEnd; a line holding only a comment vanishes with its line end.
TEST(Tokenizer, LineEndsWithSkipeolOff) {
  struct Case {
    std::string text;
    std::vector<std::string> reads;  // word, or "EOL" for a line end
  };
  const std::vector<Case> cases = {
      {"a\r\nb", {"a", "EOL", "b"}},
      {"a // c\r\nb", {"a", "EOL", "b"}},
      {"a { c }\r\nb", {"a", "EOL", "b"}},
      {"a\r\n// only\r\nb", {"a", "EOL", "b"}},
      {"// only\r\nb", {"b"}},
      {"a\r\n\r\n\r\nb", {"a", "EOL", "b"}},
      {"a\r\n", {"a", "EOL"}},
      {"a\nb", {"a", "b"}},          // a bare LF is a blank
      {"a _\r\n  b", {"a", "b"}},    // continuation
      {"a _ // c\r\n b", {"a", "b"}},
      {"a __\r\n\r\n b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    TfsParser parser;
    parser.skipeol = false;
    parser.skipchar = "_";
    parser.DefineIdentChars("abc");
    parser.LoadText(c.text);
    std::vector<std::string> reads;
    for (;;) {
      const std::string word(parser.TakeWord());
      if (!word.empty()) {
        reads.push_back(word);
      } else if (parser.TakeLineEnd()) {
        reads.emplace_back("EOL");
      } else {
        break;
      }
    }
    EXPECT_EQ(reads, c.reads) << c.text;
    EXPECT_EQ(parser.Position(), parser.Size() + 1) << c.text;
  }
}

TEST(Tokenizer, TakeLineEndConsumesTheWholeRun) {
  TfsParser parser;
  parser.skipeol = false;
  parser.LoadText("  \r\n\n\r\r\nx");
  EXPECT_TRUE(parser.TakeLineEnd());
  EXPECT_EQ(parser.Position(), 9);
  EXPECT_FALSE(parser.TakeLineEnd());
  EXPECT_EQ(parser.Position(), 9);
}

TEST(Tokenizer, BracketTextRunsToTheClosingBracket) {
  const std::vector<ReadCase> cases = {
      {"abc>rest", "abc", 4},
      {" a b >", " a b ", 6},
      {"a<b>c>d", "a<b>c", 6},
      {"a[1]]", "a[1]", 5},
      {"a]", "a", 2},
      {"'>'>", "'>'", 4},
      {"\"]\"]", "\"]\"", 4},
      {"\"'\">", "\"'\"", 4},    // a single quote inside double quotes
      {"'\"'>", "'\"'", 4},
      {"open", "open", 5},        // runs to the end
      {"a\0b>"s, "a\0b"s, 4},
      {">", "", 1},
  };
  for (const ReadCase& c : cases) {
    TfsParser parser;
    parser.LoadText(c.text);
    EXPECT_EQ(parser.TakeBracketText(), c.token) << c;
    EXPECT_EQ(parser.Position(), c.position) << c;
  }
}

TEST(Tokenizer, LineColumnTexts) {
  TfsParser parser;
  parser.LoadText("ab\r\ncd\n\nx");
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "1:1"}, {3, "1:3"},   // CR is a column of its line
      {4, "1:4"},               // LF belongs to the line it ends
      {5, "2:1"}, {7, "2:3"}, {8, "3:1"}, {9, "4:1"},
      {10, "4:2"},              // the end sentinel
  };
  for (const auto& [position, text] : cases) {
    parser.SetPosition(position);
    EXPECT_EQ(parser.LineColumnText(), text) << position;
  }
  parser.LoadText("");
  EXPECT_EQ(parser.LineColumnText(), "1:1");
}

TEST(Tokenizer, OffsetOfLineColumnInvertsLineColumn) {
  TfsParser parser;
  parser.LoadText("first\r\n\r\nthird line\nx\n");
  for (int position = 1; position <= parser.Size() + 1; ++position) {
    const auto lc = parser.LineColumnOf(position);
    EXPECT_EQ(parser.OffsetOfLineColumn(lc.column, lc.line), position) << position;
  }
  EXPECT_EQ(parser.OffsetOfLineColumn(1, 6), -1);  // beyond the last line
  EXPECT_EQ(parser.OffsetOfLineColumn(1, 0), -1);
  EXPECT_EQ(parser.OffsetOfLineColumn(1, 5), parser.Size() + 1);
}

TEST(Tokenizer, ResetSettingsRestoresDefaultsButKeepsTwoFields) {
  TfsParser parser;
  parser.AddReservedWord("begin");
  parser.commentline1 = "#";
  parser.commentline2 = "--";
  parser.DefineCommentBlock(1, "/*,*/");
  parser.DefineCommentBlock(2, "<,>");
  parser.stringquotes = "\"";
  parser.hexsequence = "0x";
  parser.skipchar = "_";
  parser.skipeol = false;
  parser.casesensitive = true;
  parser.DefineIdentChars("a");
  parser.ResetSettings();

  EXPECT_TRUE(parser.ReservedWords().empty());
  EXPECT_EQ(parser.commentline1, "//");
  EXPECT_EQ(parser.commentblock1.open + " " + parser.commentblock1.close, "{ }");
  EXPECT_EQ(parser.commentblock2.open + " " + parser.commentblock2.close, "(* *)");
  EXPECT_EQ(parser.commentblock2.pair, "(*,*)");
  EXPECT_EQ(parser.stringquotes, "'");
  EXPECT_EQ(parser.hexsequence, "$");
  EXPECT_EQ(parser.skipchar, "");
  EXPECT_TRUE(parser.skipeol);
  EXPECT_EQ(parser.identchars.count(), 63u);
  EXPECT_TRUE(parser.identchars.test('_') && parser.identchars.test('z') && parser.identchars.test('0'));
  // Not part of the defaults: they keep what the last grammar gave them.
  EXPECT_EQ(parser.commentline2, "--");
  EXPECT_TRUE(parser.casesensitive);
}

TEST(Tokenizer, LongRunsOfCommentsAndContinuationsDoNotNest) {
  std::string comments;
  for (int i = 0; i < 200000; ++i) comments += "{}";
  comments += "x";
  TfsParser parser;
  parser.LoadText(comments);
  EXPECT_EQ(parser.TakeWord(), "x");

  parser.skipchar = "_";
  parser.skipeol = false;
  parser.LoadText(std::string(200000, '_') + "\r\nx");
  EXPECT_EQ(parser.TakeWord(), "x");
}

TEST(Tokenizer, SetPositionStaysInsideTheText) {
  TfsParser parser;
  parser.LoadText("ab");
  parser.SetPosition(10);
  EXPECT_EQ(parser.Position(), 3);
  EXPECT_EQ(parser.TakePunct(), "");
  parser.SetPosition(-4);
  EXPECT_EQ(parser.Position(), 1);
  EXPECT_EQ(parser.TakeWord(), "ab");
}

// Any bytes: every reader ends, the position stays inside the text plus
// its sentinel, and a parser-like loop that reads until nothing moves
// terminates.
TEST(Tokenizer, ArbitraryBytesNeverEscapeTheText) {
  std::mt19937 random(20240521);
  const std::string alphabet = "'\"#${}(*)/\\<>[]_\r\n\t x1.e+-";
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 64, '\0');
    for (char& c : text)
      c = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    TfsParser parser;
    parser.skipeol = round % 2 == 0;
    parser.skipchar = round % 3 == 0 ? "_" : "";
    parser.stringquotes = round % 4 == 0 ? "\"" : "'";
    parser.commentline2 = "#";
    parser.LoadText(text);
    // Each round of reads either moves or, like a failing parser, steps
    // over one byte; the bound catches a reader that moves backwards.
    int steps = 0;
    while (parser.Position() <= parser.Size() && steps++ <= 2 * parser.Size() + 2) {
      const int before = parser.Position();
      const bool any = !parser.TakeString().empty() || !parser.TakeNumber().empty() ||
                       !parser.TakeKeyword().empty() || !parser.TakePunct().empty() || parser.TakeLineEnd();
      ASSERT_GE(parser.Position(), any ? before + 1 : before);
      ASSERT_LE(parser.Position(), parser.Size() + 1);
      if (!any && parser.TakeBracketText().empty()) parser.SetPosition(parser.Position() + 1);
    }
    EXPECT_EQ(parser.Position(), parser.Size() + 1) << "text not read to the end";
    const auto lc = parser.LineColumnOf(parser.Position());
    EXPECT_EQ(parser.OffsetOfLineColumn(lc.column, lc.line), parser.Position());
  }
}

}  // namespace
}  // namespace kx
