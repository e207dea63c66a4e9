/*
 * Checks how FormatMessage fills the %s and %d slots of a pattern from left to right with text,
 * integers and UTF-16 strings. Mismatches are not errors: surplus arguments are dropped, and slots
 * without an argument or with an unknown letter stay as written.
 */
#include "platform/text/message_format.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(FormatMessage, FillsSlotsInOrder) {
  // Each args list refers to an array that lives as long as its row, so a Case must not be copied
  // to somewhere that outlives this test.
  struct Case {
    const char* pattern;
    std::initializer_list<MessageArg> args;
    const char* expected;
  } const cases[] = {
      {"'%s' is not a valid integer value", {"12x"}, "'12x' is not a valid integer value"},
      {"Cannot open file \"%s\". %s", {"a.txt", "No such file"}, "Cannot open file \"a.txt\". No such file"},
      {"no slots", {"x"}, "no slots"},
      {"%s and %s", {"one"}, "one and %s"},            // a slot without an argument stays
      {"%s%s", {"%s", "b"}, "%sb"},                     // arguments are not filled again
      {"", {}, ""},
      {"List index out of bounds (%d)", {-1}, "List index out of bounds (-1)"},
      {"Object handle %d names a %s where a %s is expected", {7, "TList", "TStrings"},
       "Object handle 7 names a TList where a TStrings is expected"},
      {"%s (%d)", {"Source", std::int64_t{-9000000000}}, "Source (-9000000000)"},
      {"100%% of %s", {"x"}, "100% of x"},              // "%%" is one percent sign
      {"%%s stays, %s fills", {"a"}, "%s stays, a fills"},
      {"%x and a trailing %", {"a"}, "%x and a trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMessage(c.pattern, c.args), c.expected) << c.pattern;
}

TEST(FormatMessage, WideArgumentsInTheActiveCodePage) {
  // Pure ASCII reads the same in each page that can be active, so no page needs to be set.
  EXPECT_EQ(FormatMessage("[%s]", {std::u16string(u"abc")}), "[abc]");
  // An empty argument still uses up its slot.
  EXPECT_EQ(FormatMessage("[%s]", {std::u16string_view(u"")}), "[]");
}

}  // namespace
}  // namespace kx
