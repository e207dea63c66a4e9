#include "platform/text/message_format.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(FormatMessage, FillsSlotsInOrder) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } const cases[] = {
      {"'%s' is not a valid integer value", {"12x"}, "'12x' is not a valid integer value"},
      {"Cannot open file \"%s\". %s", {"a.txt", "No such file"}, "Cannot open file \"a.txt\". No such file"},
      {"no slots", {"x"}, "no slots"},
      {"%s and %s", {"one"}, "one and %s"},            // a slot without an argument stays
      {"%s%s", {"%s", "b"}, "%sb"},                     // arguments are not filled again
      {"", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMessage(c.pattern, c.args), c.expected) << c.pattern;
}

}  // namespace
}  // namespace kx
