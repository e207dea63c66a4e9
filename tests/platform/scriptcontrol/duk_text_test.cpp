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

// Runs of ASCII convert a word at a time: a character of each length placed
// at every position around the word boundaries must come out the same.
TEST(DukText, NonAsciiAnywhereInAsciiText) {
  struct Unit {
    char16_t unit;
    std::string bytes;
  };
  const Unit units[] = {{u'\u00E9', "\xC3\xA9"}, {u'\u20AC', "\xE2\x82\xAC"}, {u'\xD83D', "\xED\xA0\xBD"}};
  const std::string ascii = "abcdefghijklmnopqrstu";
  for (const Unit& u : units) {
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
      std::string bytes = ascii.substr(0, at) + u.bytes + ascii.substr(at);
      std::u16string wide(ascii.begin(), ascii.begin() + static_cast<std::ptrdiff_t>(at));
      wide += u.unit;
      wide.append(ascii.begin() + static_cast<std::ptrdiff_t>(at), ascii.end());
      EXPECT_EQ(WideToCesu8(wide), bytes) << "at " << at;
      EXPECT_EQ(Cesu8ToWide(bytes), wide) << "at " << at;
      // A broken byte in the same places is replaced, and only it.
      std::string broken = ascii.substr(0, at) + "\xFF" + ascii.substr(at);
      std::u16string replaced(ascii.begin(), ascii.begin() + static_cast<std::ptrdiff_t>(at));
      replaced += u'\uFFFD';
      replaced.append(ascii.begin() + static_cast<std::ptrdiff_t>(at), ascii.end());
      EXPECT_EQ(Cesu8ToWide(broken), replaced) << "at " << at;
    }
  }
}

}  // namespace
}  // namespace kx
