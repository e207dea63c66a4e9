// The compact text of item positions and type names: every length round
// trips, on both sides of the in-place limit, including assignments from
// a view of the text itself.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/fs_ishorttext.h"

namespace kx {
namespace {

TEST(ShortTextTest, KeepsEveryLengthAndReplacesItself) {
  const std::string lengths[] = {"", "1:1", std::string(15, 'a'), std::string(16, 'b'),
                                 std::string(300, 'c')};
  for (const std::string& first : lengths) {
    for (const std::string& second : lengths) {
      TfsShortText t(first);
      EXPECT_EQ(t.View(), first);
      EXPECT_EQ(t.Empty(), first.empty());
      t.Assign(second);
      EXPECT_EQ(t.View(), second) << first.size() << " then " << second.size();
      // A view of its own bytes: the old storage must outlive the copy.
      t.Assign(t.View().substr(second.size() / 2));
      EXPECT_EQ(t.View(), second.substr(second.size() / 2));
    }
  }
}

}  // namespace
}  // namespace kx
