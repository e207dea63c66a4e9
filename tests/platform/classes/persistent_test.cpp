// Assign: the destination copies what it understands, otherwise the source
// is asked to copy itself over, and only when neither can does the
// assignment error come.
#include "platform/classes/persistent.h"

#include <gtest/gtest.h>

#include "platform/classes/string_list.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

// A source that knows how to fill a string list, which knows nothing of it.
class TPair : public TPersistent {
 public:
  static const ClassDesc& StaticClass() {
    static const ClassDesc desc = ClassDesc::Build<TPair>("TPair", &TPersistent::StaticClass()).Done();
    return desc;
  }
  const ClassDesc& ClassType() const override { return StaticClass(); }

 protected:
  void AssignTo(TPersistent& dest) const override {
    auto* lines = dynamic_cast<TStrings*>(&dest);
    if (!lines) return TPersistent::AssignTo(dest);
    lines->SetCommaText("left,right");
  }
};

TEST(PersistentTest, TheSourceIsAskedWhenTheDestinationCannotCopy) {
  TPair pair;
  TStringList list;
  list.Assign(pair);
  EXPECT_EQ(list.CommaText(), "left,right");

  TPair other;
  try {
    other.Assign(pair);
    ADD_FAILURE() << "no assignment error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPair to a TPair");
  }
  EXPECT_EQ(pair.ClassName(), "TPair");
  EXPECT_TRUE(pair.InheritsFrom(TPersistent::StaticClass()));
}

}  // namespace
}  // namespace kx
