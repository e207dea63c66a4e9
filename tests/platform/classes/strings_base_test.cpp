// The operations that TStrings builds on a descendant's storage (Put, Move,
// Exchange, Values, Assign), run on a minimal descendant that can refuse
// one insertion: a refused step must leave the lines as they were.
#include "platform/classes/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/string_list.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

class TPlainStrings : public TStrings {
 public:
  int Count() const override { return static_cast<int>(lines_.size()); }
  std::string Get(int index) const override { return lines_.at(static_cast<std::size_t>(index)); }
  void Delete(int index) override { lines_.erase(lines_.begin() + index); }
  void Clear() override { lines_.clear(); }

  bool refuse_next = false;  // the next insertion raises
  std::vector<std::string> lines_;

 protected:
  void DoInsert(int index, const std::string& text, ObjectRef) override {
    if (refuse_next) {
      refuse_next = false;
      throw EStringListError("refused");
    }
    lines_.insert(lines_.begin() + index, text);
  }
};

TEST(StringsBaseTest, RefusedStepsLoseNoLine) {
  TPlainStrings list;
  list.SetCommaText("a,b,c");
  list.refuse_next = true;
  EXPECT_THROW(list.SetStrings(1, "x"), EStringListError);
  EXPECT_EQ(list.CommaText(), "a,b,c");
  list.refuse_next = true;
  EXPECT_THROW(list.Move(0, 2), EStringListError);
  EXPECT_EQ(list.CommaText(), "a,b,c");
  EXPECT_THROW(list.Move(0, 3), EStringListError);  // checked before anything moves
  EXPECT_EQ(list.CommaText(), "a,b,c");
}

TEST(StringsBaseTest, BuiltOperationsWorkOnAnyStorage) {
  TPlainStrings list;
  list.SetText("k=1\nb\nc\n");
  list.Move(0, 2);
  EXPECT_EQ(list.CommaText(), "b,c,k=1");
  list.Exchange(0, 1);
  list.SetStrings(0, "z");
  EXPECT_EQ(list.CommaText(), "z,b,k=1");
  list.SetValues("K", "2");
  EXPECT_EQ(list.Strings(2), "K=2");
  EXPECT_EQ(list.IndexOf("B"), 1);
  EXPECT_EQ(list.Objects(0), nullptr);  // a storage without objects has none

  TStringList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.CommaText(), "z,b,K=2");
  list.Assign(copy);
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
}  // namespace kx
