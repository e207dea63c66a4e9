/*
 * Checks GUID text in both directions: GuidToString writes one fixed form, while GuidFromString
 * also accepts lower case and text without braces. The parser reports success as a bool and stores
 * through its second argument, so the tests check both the answer and the target.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/types.h"
#include "platform/com/unknown.h"

namespace kx {
namespace {

// The first three fields print as numbers padded to 8, 4 and 4 digits. The last eight bytes follow
// in array order, with a dash after the second.
TEST(GuidTest, TextIsUpperCaseHexInBraces) {
  EXPECT_EQ(GuidToString(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
  EXPECT_EQ(GuidToString(IID_NULL), "{00000000-0000-0000-0000-000000000000}");
  const GUID g{0xB412B405, 0x0578, 0x4B99, {0xBB, 0x06, 0x36, 0x8C, 0xDA, 0x0B, 0x2F, 0x8C}};
  EXPECT_EQ(GuidToString(g), "{B412B405-0578-4B99-BB06-368CDA0B2F8C}");
}

TEST(GuidTest, ParsingAcceptsTheBracedFormInEitherCase) {
  const GUID expected{0xB412B405, 0x0578, 0x4B99, {0xBB, 0x06, 0x36, 0x8C, 0xDA, 0x0B, 0x2F, 0x8C}};
  for (const char* text : {"{B412B405-0578-4B99-BB06-368CDA0B2F8C}", "{b412b405-0578-4b99-bb06-368cda0b2f8c}",
                           "B412B405-0578-4B99-BB06-368CDA0B2F8C"}) {
    GUID g;
    ASSERT_TRUE(GuidFromString(text, g)) << text;
    EXPECT_EQ(g, expected) << text;
  }
}

TEST(GuidTest, ParsingRefusesMalformedTextAndKeepsTheTarget) {
  const char* bad[] = {
      "",
      "{}",
      "{B412B405-0578-4B99-BB06-368CDA0B2F8}",    // digit missing
      "{B412B405-0578-4B99-BB06-368CDA0B2F8C0}",  // digit too many
      "{B412B405-0578-4B99-BB06368CDA0B2F8C}",    // dash missing
      "{B412B405-0578-4B99-BB06-368CDA0B2F8G}",   // not hex
      "{B412B405-0578-4B99-BB06-368CDA0B2F8C",    // brace missing
      "{B412B405+0578-4B99-BB06-368CDA0B2F8C}",
  };
  for (const char* text : bad) {
    // Starts from a known value so that a partial write shows: storing the first field before
    // noticing a missing digit would leave B412B405 in place of 00020400.
    GUID g = IID_IDispatch;
    EXPECT_FALSE(GuidFromString(text, g)) << text;
    EXPECT_EQ(g, IID_IDispatch) << text;
  }
}

}  // namespace
}  // namespace kx
