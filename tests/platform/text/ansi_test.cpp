// Results of the 8-bit string helpers; the ASCII family's values (including
// the exact differences CompareText and CompareStr answer) were taken from
// the platform's run-time library.
#include "platform/text/ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text/codepage.h"
#include "platform/text/widecase.h"

namespace kx {
namespace {

struct CompareCase {
  std::string a, b;
  int text, str;
};

TEST(AnsiTest, CompareTextAndCompareStrAnswerTheFirstDifference) {
  const CompareCase cases[] = {
      {"abc", "ABC", 0, 32},   {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1},
      {"abc", "ab", 1, 1},     {"a_", "A[", 4, 32},    {"Z", "a", 25, -7},
      {"", "", 0, 0},          {"x", "", 1, 1},        {"a\xC8", "a\n", 190, 190},
      {"\xE9", "\xC9", 32, 32},  // only ASCII letters fold
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.text) << c.a << " / " << c.b;
    EXPECT_EQ(CompareStr(c.a, c.b), c.str) << c.a << " / " << c.b;
    EXPECT_EQ(SameText(c.a, c.b), c.text == 0) << c.a << " / " << c.b;
  }
  // Embedded NULs are characters like any other.
  EXPECT_FALSE(SameText(std::string("a\0b", 3), "a"));
}

TEST(AnsiTest, AsciiCaseLeavesOtherBytesAlone) {
  EXPECT_EQ(UpperCase("aZ_\xC3\xA9 z"), "AZ_\xC3\xA9 Z");
  EXPECT_EQ(LowerCase("AZ[\xC3\x89 A"), "az[\xC3\x89 a");
}

TEST(AnsiTest, TrimRemovesControlBytesAndSpacesOnly) {
  struct Case {
    std::string in, both, left, right;
  };
  const Case cases[] = {
      {"\t a b \x1f", "a b", "a b \x1f", "\t a b"},
      {std::string("\0x\0", 3), "x", std::string("x\0", 2), std::string("\0x", 2)},
      {"\x7f" "a\x7f", "\x7f" "a\x7f", "\x7f" "a\x7f", "\x7f" "a\x7f"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // bytes above 0x7F stay
      {" \r\n ", "", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.both);
    EXPECT_EQ(TrimLeft(c.in), c.left);
    EXPECT_EQ(TrimRight(c.in), c.right);
  }
}

TEST(AnsiTest, IntToStrCoversTheWholeRange) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

// Restores UTF-8 after a test that switches the code page.
class AnsiCodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetActiveCodePage("UTF-8"); }
};

// Two ASCII texts are compared without conversion; the answer is the one
// the conversion gives, in every code page. Texts with other characters
// (which may fold to ASCII, as the dotless i does) take the conversion.
TEST_F(AnsiCodePageTest, AnsiCompareTextOfAsciiTextsMatchesTheWideComparison) {
  const std::pair<std::string, std::string> pairs[] = {
      {"abc", "ABC"}, {"abc", "abd"}, {"ab", "abc"}, {"_x", "Ax"}, {"[", "a"}, {"", ""}, {"", "a"},
      {"Zeta", "alpha"}, {"a\x01", "A"}, {"\xC4\xB1", "I"}, {"\xD0\xB4", "\xD0\x94"},
  };
  for (const char* page : {"UTF-8", "CP1251"}) {
    SetActiveCodePage(page);
    for (const auto& [a, b] : pairs) {
      const int wide = WideUpperCase(AnsiToWide(a)).compare(WideUpperCase(AnsiToWide(b)));
      const int expected = (wide > 0) - (wide < 0);
      EXPECT_EQ(AnsiCompareText(a, b), expected) << page << ": " << a << " / " << b;
      EXPECT_EQ(AnsiCompareText(b, a), -expected) << page << ": " << b << " / " << a;
      EXPECT_EQ(AnsiSameText(a, b), expected == 0) << page << ": " << a << " / " << b;
    }
  }
}

TEST_F(AnsiCodePageTest, AnsiCaseInUtf8MapsLettersAndKeepsBrokenBytes) {
  SetActiveCodePage("UTF-8");
  struct Case {
    std::string in, upper, lower;
  };
  const Case cases[] = {
      {"Grüße", "GRÜßE", "grüße"},  // ß has no one-letter capital
      {"привет Мир", "ПРИВЕТ МИР", "привет мир"},
      {"ёЁ ґҐ", "ЁЁ ҐҐ", "ёё ґґ"},
      {"łŁ őŐ ÿŸ", "ŁŁ ŐŐ ŸŸ", "łł őő ÿÿ"},
      {"σς Ω", "ΣΣ Ω", "σς ω"},
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},  // invalid bytes survive
      {"x😀y", "X😀Y", "x😀y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiUpperCase(c.in), c.upper) << c.in;
    EXPECT_EQ(AnsiLowerCase(c.in), c.lower) << c.in;
  }
  EXPECT_TRUE(AnsiSameText("Straße ЖУК", "STRAßE жук"));
  EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
  EXPECT_GT(AnsiCompareText("яблоко", "ЯБЛОК"), 0);
}

TEST_F(AnsiCodePageTest, AnsiCaseInASingleBytePageStaysInThatPage) {
  SetActiveCodePage("CP1251");
  // "Жук ёж" in CP1251; its upper case is "ЖУК ЁЖ".
  EXPECT_EQ(AnsiUpperCase("\xC6\xF3\xEA \xB8\xE6"), "\xC6\xD3\xCA \xA8\xC6");
  EXPECT_EQ(AnsiLowerCase("\xC6\xD3\xCA \xA8\xC6"), "\xE6\xF3\xEA \xB8\xE6");
  EXPECT_TRUE(AnsiSameText("\xC6\xF3\xEA", "\xE6\xD3\xCA"));
}

}  // namespace
}  // namespace kx
