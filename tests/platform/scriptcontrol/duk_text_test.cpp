// The text codec between our UTF-16 and the engine's CESU-8 strings.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/duk_text.h"

namespace kx {
namespace {

TEST(DukText, EncodesEachCodeUnitOnItsOwn) {
  struct Case {
    std::u16string wide;
    std::string bytes;
  };
  const Case cases[] = {
      {u"", ""},
      {u"A", "A"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u0416", "\xD0\x96"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},  // a pair, unit by unit
      {std::u16string(1, u'\xDC00'), "\xED\xB0\x80"},  // lone low surrogate
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideToCesu8(c.wide), c.bytes);
    EXPECT_EQ(Cesu8ToWide(c.bytes), c.wide);
  }
}

TEST(DukText, DecodingAcceptsUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string bytes;
    std::u16string wide;
  };
  const Case cases[] = {
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // four-byte UTF-8
      {"a\x80" "b", u"a\uFFFDb"},            // stray continuation byte
      {"\xC3", u"\uFFFD"},                   // cut short
      {"\xE2\x82", u"\uFFFD\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Cesu8ToWide(c.bytes), c.wide);
}

}  // namespace
}  // namespace kx
