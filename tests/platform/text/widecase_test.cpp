/*
 * Checks the case mapping of single UTF-16 units and whole strings, and a comparison that folds
 * ASCII letters alone. Chosen pairs fix the result for letters of each script, and a sweep then
 * checks that the two mappings undo each other.
 */
#include "platform/text/widecase.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(WideCaseTest, PairsOfEachScript) {
  // The distance between the cases varies: 32 for A and a, 1 for Ā and ā, 80 for Ѐ and ѐ, and Ÿ
  // lies above its small letter ÿ. No single offset can serve them.
  const std::pair<char16_t, char16_t> pairs[] = {
      {u'A', u'a'}, {u'Z', u'z'}, {u'À', u'à'}, {u'Þ', u'þ'}, {u'Ÿ', u'ÿ'}, {u'Ā', u'ā'},
      {u'Ĳ', u'ĳ'}, {u'Ł', u'ł'}, {u'Ň', u'ň'}, {u'Ŋ', u'ŋ'}, {u'Ž', u'ž'}, {u'Ά', u'ά'},
      {u'Ώ', u'ώ'}, {u'Α', u'α'}, {u'Σ', u'σ'}, {u'Ϋ', u'ϋ'}, {u'Ѐ', u'ѐ'}, {u'Џ', u'џ'},
      {u'А', u'а'}, {u'Я', u'я'}, {u'Ѡ', u'ѡ'}, {u'Ґ', u'ґ'}, {u'Ӂ', u'ӂ'}, {u'Ӏ', u'ӏ'},
      {u'Ә', u'ә'}, {u'Ԯ', u'ԯ'},
  };
  for (const auto& [upper, lower] : pairs) {
    EXPECT_EQ(WideCharUpper(lower), upper) << int(lower);
    EXPECT_EQ(WideCharLower(upper), lower) << int(upper);
    EXPECT_EQ(WideCharUpper(upper), upper) << int(upper);
    EXPECT_EQ(WideCharLower(lower), lower) << int(lower);
  }
}

TEST(WideCaseTest, MappingsAreInversesExceptFinalSigma) {
  for (char32_t c = 1; c < 0x0530; ++c) {
    const auto ch = static_cast<char16_t>(c);
    const char16_t up = WideCharUpper(ch);
    // Both ς and σ have the capital Σ, and Σ goes down to σ, so ς cannot come back.
    if (up != ch && ch != u'ς') {
      EXPECT_EQ(WideCharLower(up), ch) << int(c);
    }
    const char16_t low = WideCharLower(ch);
    if (low != ch) {
      EXPECT_EQ(WideCharUpper(low), ch) << int(c);
    }
  }
  EXPECT_EQ(WideCharUpper(u'ς'), u'Σ');
}

TEST(WideCaseTest, NonLettersAndOtherScriptsStay) {
  for (char16_t c : {u'1', u'_', u'×', u'÷', u'ß', u'ı', u'ĸ', u'ŉ', u'µ', u'漢', u'\xD800'}) {
    EXPECT_EQ(WideCharUpper(c), c) << int(c);
    EXPECT_EQ(WideCharLower(c), c) << int(c);
  }
  EXPECT_EQ(WideUpperCase(u"Mix ЖуК"), u"MIX ЖУК");
  EXPECT_EQ(WideLowerCase(u"Mix ЖуК"), u"mix жук");
}

TEST(WideCaseTest, SameTextAsciiFoldsOnlyAsciiLetters) {
  // The characters [ and { are 32 apart, like a letter's two cases, so folding by that bit alone
  // would wrongly match the "a[" row.
  struct Case {
    std::u16string_view a, b;
    bool same;
  } const cases[] = {
      {u"JScript", u"jscript", true},   {u"DoAction", u"DOACTION", true},
      {u"KX", u"kx_", false},           {u"\u00e9", u"\u00c9", false},  // e-acute: not ASCII
      {u"a[", u"A{", false},            {u"", u"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WideSameTextAscii(c.a, c.b), c.same);
}

}  // namespace
}  // namespace kx
