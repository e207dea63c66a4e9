// The text views of a string list: CommaText, DelimitedText and Text in
// both directions. The expected values in these tables were obtained by
// running the same operations on the platform's own string list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/string_list.h"
#include "tests/platform/classes/string_lines.h"

namespace kx {
namespace {

using testing::Lines;
using testing::LinesOf;

// Clears first, because one list is reused across table rows and leftovers from the previous row
// would show up in the next result.
void Fill(TStrings& list, const Lines& lines) {
  list.Clear();
  testing::AddLines(list, lines);
}

// A row for the writing direction: lines go in and exact text is expected. The reading direction
// has its own table, since several texts can give the same lines.
struct ToText {
  Lines lines;
  std::string text;
};

struct FromText {
  std::string text;
  Lines lines;
};

// An item is quoted when it holds a comma, a double quote, or a blank or control character, and
// quotes inside are doubled: a"b becomes "a""b". Semicolons, equals signs and single quotes need
// nothing. An empty item stays bare between commas, so two empty lines give a lone comma. A single
// empty line must be written as "" because empty text reads back as no lines.
TEST(StringListTextTest, CommaTextQuotesWhatWouldNotReadBack) {
  const ToText cases[] = {
      {{}, ""},
      {{""}, "\"\""},  // one empty line must read back as one line
      {{"", ""}, ","},
      {{"", "a"}, ",a"},
      {{"a", ""}, "a,"},
      {{"a", "", "b"}, "a,,b"},
      {{"a", "b"}, "a,b"},
      {{"a b"}, "\"a b\""},
      {{" a"}, "\" a\""},
      {{"a "}, "\"a \""},
      {{"a\tb"}, "\"a\tb\""},
      {{"x\ny"}, "\"x\ny\""},
      {{std::string("a\0b", 3)}, std::string("\"a\0b\"", 5)},
      {{"a,b"}, "\"a,b\""},
      {{","}, "\",\""},
      {{"a\"b"}, "\"a\"\"b\""},
      {{"\"a\""}, "\"\"\"a\"\"\""},
      {{"\""}, "\"\"\"\""},
      {{"x;y"}, "x;y"},
      {{"a=b"}, "a=b"},
      {{"it's"}, "it's"},
      {{"\xC8x"}, "\xC8x"},  // bytes above 127 are text, not blanks
  };
  TStringList list;
  for (const auto& c : cases) {
    Fill(list, c.lines);
    EXPECT_EQ(list.CommaText(), c.text) << ::testing::PrintToString(c.lines);
  }
}

// A comma separates items, and so does a run of blanks. Blanks around a comma belong to that one
// separator, so " a , b " gives two items. Adjacent commas enclose an empty item and a trailing
// comma adds one: "a," reads as a and an empty line. NUL, tab, CR and LF count as blanks outside
// quotes, but inside quotes they are kept.
TEST(StringListTextTest, SettingCommaTextSplitsOnCommasAndBlanks) {
  const FromText cases[] = {
      {"", {}},
      {" ", {}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a, b", {"a", "b"}},
      {" a , b ", {"a", "b"}},
      {"a b", {"a", "b"}},
      {"a\tb", {"a", "b"}},
      {"x\r\ny", {"x", "y"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,  ,b", {"a", "", "b"}},
      {",", {"", ""}},
      {",,", {"", "", ""}},
      {",a", {"", "a"}},
      {"a,", {"a", ""}},
      {"a, ", {"a", ""}},
      {"a ,", {"a", ""}},
      {"a, ,", {"a", "", ""}},
      {"\"a b\",c", {"a b", "c"}},
      {"a,\"b,c\"", {"a", "b,c"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"\"\"\"", {"\""}},
      {"\"\"", {""}},
      {"\"\",\"\"", {"", ""}},
      {" \"a\" ", {"a"}},
      {"\"x\ny\",z", {"x\ny", "z"}},
      {"\"a,b\"\"c\",d e", {"a,b\"c", "d", "e"}},
      // A quote ends the item and the next starts at once; a quote inside
      // a bare item is an ordinary character.
      {"\"a\"b", {"a", "b"}},
      {"\"a\" b", {"a", "b"}},
      {"\"a b\"c d", {"a b", "c", "d"}},
      {"a\"b\"", {"a\"b\""}},
      // An unterminated quote runs to the end.
      {"\"a", {"a"}},
      {"\"a\"\"", {"a\""}},
  };
  TStringList list;
  for (const auto& c : cases) {
    // The stale line proves that the setter replaces the contents. Without it, the first rows,
    // which expect an empty list, would pass even if the setter did nothing.
    list.Add("old");
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << ::testing::PrintToString(c.text);
  }
}

TEST(StringListTextTest, CommaTextRoundTripsAnyLines) {
  const Lines samples[] = {
      {""},           {"", ""},       {"a b", "", " c "}, {"\"", ",", "\"\""},
      {"x\r\ny", "z"}, {"a\"b,c d"}, {",", ""},           {"\t", "\x7F", "\xFF"},
  };
  TStringList list, copy;
  for (const Lines& lines : samples) {
    Fill(list, lines);
    copy.SetCommaText(list.CommaText());
    EXPECT_EQ(LinesOf(copy), lines) << list.CommaText();
  }
  // Many random lists over the characters that matter to quoting.
  const char alphabet[] = {'a', 'b', ' ', '"', ',', '\n', '\0', '\xE9'};
  // A fixed seed makes each run produce the same lists, so a failure can be repeated. The state is
  // unsigned, so the multiplication wraps by definition instead of overflowing.
  unsigned state = 7;
  const auto next = [&state](unsigned limit) {
    state = state * 1103515245u + 12345u;
    // Takes the upper half of the state, because the low bits of such a generator repeat after
    // very short cycles.
    return (state >> 16) % limit;
  };
  for (int round = 0; round < 2000; ++round) {
    // Gives 0 to 4 lines of 0 to 4 characters each, so empty lists and empty lines, the awkward
    // cases for quoting, come up often.
    Lines lines(next(5));
    for (std::string& line : lines) {
      for (unsigned n = next(5); n > 0; --n) line += alphabet[next(sizeof alphabet)];
    }
    Fill(list, lines);
    copy.SetCommaText(list.CommaText());
    // Stops at the first mismatch, so one quoting error does not print up to 2000 failures.
    ASSERT_EQ(LinesOf(copy), lines) << ::testing::PrintToString(list.CommaText());
  }
}

// Reading and writing back need not return the same text. "a b;c" splits on the blank too and
// comes back as a;b;c, and '';x comes back as ;x because an empty item needs quotes only when it
// stands alone. With the single quote in force, a double quote is an ordinary character.
TEST(StringListTextTest, DelimitedTextUsesTheListsDelimiterAndQuote) {
  const struct {
    std::string text;
    Lines lines;
    std::string back;
  } cases[] = {
      {"a;b", {"a", "b"}, "a;b"},
      {"a;;b", {"a", "", "b"}, "a;;b"},
      {"'a b';c", {"a b", "c"}, "'a b';c"},
      {"a,b;c", {"a,b", "c"}, "a,b;c"},
      {"a b;c", {"a", "b", "c"}, "a;b;c"},
      {"\"a b\"", {"\"a", "b\""}, "\"a;b\""},
      {"'it''s'", {"it's"}, "'it''s'"},
      {"'';x", {"", "x"}, ";x"},
  };
  TStringList list;
  // Set once before the loop: both settings must survive the repeated assignments of text.
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  for (const auto& c : cases) {
    list.SetDelimitedText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    EXPECT_EQ(list.DelimitedText(), c.back) << c.text;
  }
  // CommaText keeps its own comma and double quote.
  Fill(list, {"a;b", "c d"});
  EXPECT_EQ(list.CommaText(), "a;b,\"c d\"");
}

// Each line is written with a closing LF, the last one included, so "a" comes back as "a\n". When
// reading, a final break ends its line and does not start an empty one. CR LF counts as one break:
// in "a\r\r\nb" the first CR ends a, and the CR LF pair ends an empty line.
TEST(StringListTextTest, TextSplitsOnEveryLineBreakAndJoinsWithLf) {
  const struct {
    std::string text;
    Lines lines;
    std::string back;
  } cases[] = {
      {"", {}, ""},
      {"a", {"a"}, "a\n"},
      {"a\r\nb", {"a", "b"}, "a\nb\n"},
      {"a\nb", {"a", "b"}, "a\nb\n"},
      {"a\rb", {"a", "b"}, "a\nb\n"},
      {"a\r\n", {"a"}, "a\n"},
      {"\r\n", {""}, "\n"},
      {"\n", {""}, "\n"},
      {"a\n\nb", {"a", "", "b"}, "a\n\nb\n"},
      {"a\r\r\nb", {"a", "", "b"}, "a\n\nb\n"},
      {"a\n\rb", {"a", "", "b"}, "a\n\nb\n"},  // LF CR is two breaks
      {" a \t", {" a \t"}, " a \t\n"},          // blanks stay
  };
  TStringList list;
  for (const auto& c : cases) {
    list.Add("old");
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines) << ::testing::PrintToString(c.text);
    EXPECT_EQ(list.Text(), c.back) << ::testing::PrintToString(c.text);
  }
  // Both views work on the same lines: what was set through one can be read through the other.
  list.SetText("a\r\nb");
  EXPECT_EQ(list.CommaText(), "a,b");
}

}  // namespace
}  // namespace kx
