/*
 * Checks conversion between 8-bit text and UTF-16 at three levels: the free UTF-8 functions,
 * single-byte pages opened by name, and the Ansi functions that follow the active page. Tables
 * compare whole strings, mostly in both directions, while byte sweeps and random input check that
 * a decoder and its encoder agree. Bad input is part of the contract: UTF-16 gets U+FFFD, a
 * single-byte page gets '?', and only a bad page name throws. The active page outlives a test, so
 * the tests that set it share a fixture that puts UTF-8 back.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/exceptions.h"

namespace kx {
namespace {

// Both texts are string objects, not pointers, so that a NUL inside counts: "a\0b" is built with
// an explicit length of 3.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string wide;
};

TEST(Utf8Test, ValidTextRoundTrips) {
  // Narrow literals with letters in them are UTF-8 only if the compiler's execution character set
  // is. The "range ends" row joins code points where the encoded length changes: 7F is the last
  // single byte, C2 80 is U+0080, E0 A0 80 is U+0800, and F4 8F BF BF is U+10FFFF, the last of
  // all.
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ascii with NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two bytes", "Grüße", u"Grüße"},
      {"three bytes", "€ Жук 漢", u"€ Жук 漢"},
      {"four bytes", "a😀b", u"a\U0001F600b"},
      {"range ends", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       u"\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.name;
  }
}

// The ASCII runs are copied in blocks: a character at every offset of a
// longer text must come out where it was.
TEST(Utf8Test, CharactersAtEveryOffsetOfALongText) {
  const std::string ascii = "abcdefghijklmnopqrstuvwxyz0123";
  const std::u16string wideAscii(ascii.begin(), ascii.end());
  const std::pair<std::string, std::u16string> inserts[] = {{"é", u"é"}, {"€", u"€"}, {"😀", u"😀"}, {"\xFF", u"\uFFFD"}};
  for (const auto& [utf8, wide] : inserts) {
    // The end counts as an offset too, so the 30 letters give 31 positions and the insert is also
    // tried with nothing after it.
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
      const std::string text = ascii.substr(0, at) + utf8 + ascii.substr(at);
      const std::u16string expected = wideAscii.substr(0, at) + wide + wideAscii.substr(at);
      EXPECT_EQ(Utf8ToWide(text), expected) << at;
      // The byte FF cannot come back: it decodes to U+FFFD, which encodes as EF BF BD.
      if (utf8 != "\xFF") {
        EXPECT_EQ(WideToUtf8(expected), text) << at;
      }
    }
  }
}

TEST(Utf8Test, BrokenBytesBecomeOneReplacementPerMaximalSequence) {
  // A sequence that starts correctly and then breaks off gives one U+FFFD: E2 82 is the start of a
  // three-byte character, so both bytes go together. After E0 the next byte must be A0 or higher,
  // after ED at most 9F and after F4 at most 8F. In E0 80 80 the lead therefore stands alone and
  // each 80 is an error of its own, three in total.
  const Utf8Case cases[] = {
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"byte that never leads", "\xC0\xAF\xFF", u"\uFFFD\uFFFD\uFFFD"},
      {"truncated at end", "ab\xE2\x82", u"ab\uFFFD"},
      {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
      {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"four bytes cut short", "\xF0\x9F\x98z", u"\uFFFDz"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.name;
}

// Random bytes (biased towards lead and continuation bytes): decoding never
// fails, and what it produces is valid text that survives a round trip.
TEST(Utf8Test, AnyBytesDecodeToTextThatRoundTrips) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261221);
  const unsigned char interesting[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                       0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0x90};
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 23, so empty input and sequences cut off at the end both occur.
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes)
      b = static_cast<char>(random() % 2 ? interesting[random() % sizeof interesting] : random() % 256);
    // The random bytes themselves are not compared with anything, because broken ones are lost to
    // U+FFFD here. The round trip is checked from this decoded text onwards.
    const std::u16string wide = Utf8ToWide(bytes);
    const std::string utf8 = WideToUtf8(wide);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(WideToUtf8(Utf8ToWide(utf8)), utf8);
  }
}

TEST(Utf8Test, UnpairedSurrogatesEncodeAsReplacement) {
  // The literals are split before the b because a hex escape takes in every hex digit that
  // follows, and b is one.
  EXPECT_EQ(WideToUtf8(std::u16string(u"a\xD800" "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
  // With the low half first neither unit can pair with the other, so two replacements come out.
  EXPECT_EQ(WideToUtf8(std::u16string(u"\xDE00\xD83D")), "\xEF\xBF\xBD\xEF\xBF\xBD");  // reversed pair
}

struct PageCase {
  std::string ansi;
  std::u16string wide;
};

TEST(CodePageTest, Cp1251MapsItsLettersAndReplacesTheRest) {
  const auto page = CodePage::Open("CP1251");
  EXPECT_FALSE(page->IsUtf8());
  // Both directions of characters the page has.
  const PageCase exact[] = {
      {"plain", u"plain"},
      {"\xC6\xF3\xEA \xA8\xB8", u"Жук Ёё"},
      {"\x88 \xB9 \x96", u"€ № –"},
      {"\x98", u"\u0098"},  // the one byte CP1251 leaves undefined keeps its value
  };
  for (const auto& c : exact) {
    EXPECT_EQ(page->ToWide(c.ansi), c.wide);
    EXPECT_EQ(page->FromWide(c.wide), c.ansi);
  }
  // Characters the page lacks become '?'; a surrogate pair is one character.
  EXPECT_EQ(page->FromWide(u"Grüße 漢 \U0001F600!"), "Gr??e ? ?!");
  // An unpaired high surrogate is one missing character, and the x after it must not be swallowed
  // as its second half.
  EXPECT_EQ(page->FromWide(std::u16string(u"\xD800" "x")), "?x");
}

TEST(CodePageTest, EveryByteOfASingleBytePageSurvivesTheRoundTrip) {
  // CP1252 leaves five bytes undefined. They must still decode to distinct values that encode back
  // to the same byte, or the text would change on the way.
  for (const char* name : {"CP1251", "CP1252", "ISO-8859-1"}) {
    const auto page = CodePage::Open(name);
    std::string all;
    // Counting in int lets the loop end at 256; a char counter would wrap around first.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(page->FromWide(page->ToWide(all)), all) << name;
  }
}

// RoundTrip is the trip to 8-bit text and back in one pass.
TEST(CodePageTest, RoundTripEqualsTheTwoConversions) {
  // What survives depends on the page: ü passes through ISO-8859-1 but becomes '?' in CP1251, and
  // the lone \xD800 becomes U+FFFD through UTF-8 but '?' through the other two. The expected value
  // is therefore computed per page, not written down.
  const std::u16string texts[] = {
      u"plain ASCII",
      u"Grüße 漢 \U0001F600!",
      u"Привет, мир",
      std::u16string(u"lone \xD800 high, lone \xDC00 low, pair \xD83D\xDE00 end"),
      std::u16string(u"\xDBFF"),
      u"",
  };
  for (const char* name : {"UTF-8", "CP1251", "ISO-8859-1"}) {
    const auto page = CodePage::Open(name);
    for (const std::u16string& text : texts) {
      // RoundTrip changes its argument in place, so it works on a copy and the original stays for
      // the comparison.
      std::u16string trip = text;
      page->RoundTrip(trip);
      EXPECT_EQ(trip, page->ToWide(page->FromWide(text))) << name << ": " << WideToUtf8(text);
    }
  }
}

TEST(CodePageTest, Utf8NamesSelectUtf8AndBadNamesAreRefused) {
  // Letter case, hyphen and underscore make no difference to the UTF-8 names.
  for (const char* name : {"UTF-8", "utf8", "Utf_8", "CP65001"}) EXPECT_TRUE(CodePage::Open(name)->IsUtf8()) << name;
  struct Bad {
    const char* name;
    const char* message;
  };
  // Two refusals with different messages: a name that is not known, and a known encoding that
  // cannot serve as a page because it uses more than one byte per character.
  const Bad bad[] = {
      {"CP9999-NOPE", "unknown code page \"CP9999-NOPE\""},
      {"", "unknown code page \"\""},
      {"SHIFT_JIS", "code page \"SHIFT_JIS\" is not an ASCII-compatible single-byte code page"},
      {"UTF-16LE", "code page \"UTF-16LE\" is not an ASCII-compatible single-byte code page"},
  };
  for (const auto& b : bad) {
    try {
      CodePage::Open(b.name);
      // Reached when Open returns normally; without it a wrongly accepted name would pass
      // unnoticed.
      ADD_FAILURE() << b.name << " was accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

class ActiveCodePageTest : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so a CP1251 setting cannot leak into tests that expect
  // UTF-8.
  void TearDown() override { SetActiveCodePage("UTF-8"); }
};

TEST_F(ActiveCodePageTest, AnsiFunctionsFollowTheActivePage) {
  SetActiveCodePage("UTF-8");
  EXPECT_EQ(WideToAnsi(u"Жук €"), "Жук €");
  SetActiveCodePage("CP1251");
  EXPECT_EQ(ActiveCodePage().Name(), "CP1251");
  EXPECT_EQ(WideToAnsi(u"Жук € ü"), "\xC6\xF3\xEA \x88 ?");
  EXPECT_EQ(AnsiToWide("\xC6\xF3\xEA"), u"Жук");
  EXPECT_THROW(SetActiveCodePage("NO-SUCH-PAGE"), Exception);
  EXPECT_EQ(ActiveCodePage().Name(), "CP1251");  // a refused name changes nothing
}

TEST_F(ActiveCodePageTest, BstrConveniencesTreatNullAsEmpty) {
  SetActiveCodePage("CP1251");
  // The braces give the null pointer the type BSTR, which selects that overload.
  EXPECT_EQ(WideToAnsi(BSTR{nullptr}), "");
  EXPECT_EQ(WideToUtf8(BSTR{nullptr}), "");
  BStr wide = AnsiToBstr("\xC6");
  EXPECT_EQ(wide.View(), u"Ж");
  // The UTF-8 functions ignore the active page, which is still CP1251 here.
  EXPECT_EQ(Utf8ToBstr("Ж").View(), u"Ж");
  EXPECT_EQ(WideToAnsi(wide.Get()), "\xC6");

  // A BSTR's length counts; a literal ends at its NUL.
  BStr withNul(std::u16string_view(u"\u0416\0x", 3));
  EXPECT_EQ(WideToAnsi(withNul.Get()), std::string("\xC6\0x", 3));
  EXPECT_EQ(WideToUtf8(u"\u0416\0x"), "Ж");

  BSTR variable = SysAllocString(u"old");
  // The variable is passed by address so that its string can be replaced. It still owns a BSTR
  // afterwards, which the test frees.
  StoreAnsi(&variable, "\xE6");
  EXPECT_EQ(BstrView(variable), u"ж");
  SysFreeString(variable);
}

}  // namespace
}  // namespace kx
