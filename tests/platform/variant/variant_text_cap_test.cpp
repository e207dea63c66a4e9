// The cap on a text's length: concatenating or appending past
// kMaxTextLength characters raises EOutOfMemory "Out of memory" before
// anything is allocated, and leaves the operands as they were.
#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"
#include "platform/variant/variant.h"

namespace kx {
namespace {

// Just over half the cap: two of these no longer fit in one text.
Variant HalfAndOne() { return Variant(std::string(kMaxTextLength / 2 + 1, 'x')); }

TEST(VariantTextCap, JoiningPastTheCapRaisesOutOfMemory) {
  Variant big = HalfAndOne();
  ASSERT_EQ(big.AsString().size(), kMaxTextLength / 2 + 1);
  const auto outOfMemory = [](auto&& step) {
    try {
      step();
    } catch (const EOutOfMemory& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(outOfMemory([&] { (void)(big + big); }), "Out of memory");
  EXPECT_EQ(outOfMemory([&] { (void)Concat(big, big); }), "Out of memory");
  Variant copy = big;
  EXPECT_EQ(outOfMemory([&] { copy.AppendString(big.AsString()); }), "Out of memory");
  EXPECT_EQ(copy.AsString().size(), kMaxTextLength / 2 + 1);  // unchanged
  EXPECT_EQ(outOfMemory([&] { big.AppendString(big.AsString()); }), "Out of memory");
  EXPECT_EQ(big.AsString().size(), kMaxTextLength / 2 + 1);
}

}  // namespace
}  // namespace kx
