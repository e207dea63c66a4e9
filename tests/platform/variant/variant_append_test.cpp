// Appending text to a Variant: the result, the sharing rules (a copy never
// sees the append) and growth in place for a string only one Variant holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

using test::Describe;
using test::Outcome;

TEST(VariantAppend, ResultByStartingKind) {
  test::EnglishSettings english;
  struct Case {
    Variant start;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {Variant("ab"), "cd", "String abcd"},
      {Variant("ab"), "", "String ab"},
      {Variant(""), "x", "String x"},
      {Variant(), "x", "String x"},
      {Variant(12), "x", "String 12x"},
      {Variant(true), "!", "String True!"},
      {Variant(u"wide"), "8", "String wide8"},
      {Variant::Null(), "x", "EVariantTypeCastError: Could not convert variant of type (Null) into type (String)"},
  };
  for (const Case& c : cases) {
    Variant v = c.start;
    EXPECT_EQ(Outcome([&] {
                v.AppendString(c.text);
                return v;
              }),
              c.expected)
        << Describe(c.start) << " + '" << c.text << "'";
  }
}

TEST(VariantAppend, FailedConversionLeavesTheValue) {
  Variant v = Variant::Null();
  EXPECT_THROW(v.AppendString("x"), EVariantError);
  EXPECT_TRUE(v.IsNull());
}

TEST(VariantAppend, SharedCopiesKeepTheirText) {
  // Each holder of the old body must keep "base" however the appends
  // interleave with copies, whether or not the body had room left.
  for (int warmup : {0, 1, 40}) {
    Variant s("base");
    for (int i = 0; i < warmup; ++i) s.AppendString("-");
    const std::string before(s.AsString());
    const Variant copy = s;
    s.AppendString("+tail");
    EXPECT_EQ(copy.AsString(), before) << warmup;
    EXPECT_EQ(s.AsString(), before + "+tail") << warmup;
    Variant later = s;
    s.AppendString("!");
    EXPECT_EQ(later.AsString(), before + "+tail");
    later.AppendString("?");
    EXPECT_EQ(s.AsString(), before + "+tail!");
    EXPECT_EQ(later.AsString(), before + "+tail?");
  }
}

TEST(VariantAppend, UnsharedStringGrowsInPlace) {
  // 10,000 one-character appends: with doubling room the body moves only
  // a logarithmic number of times; copying on every append would give
  // one address per append.
  Variant s("");
  std::set<const char*> addresses;
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    const char c = static_cast<char>('a' + i % 26);
    s.AppendString(std::string_view(&c, 1));
    expected += c;
    addresses.insert(s.AsString().data());
  }
  EXPECT_EQ(s.AsString(), expected);
  EXPECT_LE(addresses.size(), 20u);
  EXPECT_EQ(s.AsString().data()[s.AsString().size()], '\0');
}

TEST(VariantAppend, OwnCharactersAsTheText) {
  // The text may view the body that the append replaces or extends.
  for (int warmup : {0, 3, 100}) {
    Variant s("ab");
    for (int i = 0; i < warmup; ++i) s.AppendString("c");
    const std::string before(s.AsString());
    s.AppendString(s.AsString());
    EXPECT_EQ(s.AsString(), before + before) << warmup;
    const std::string doubled = before + before;
    s.AppendString(s.AsString().substr(1, 2));
    EXPECT_EQ(s.AsString(), doubled + doubled.substr(1, 2)) << warmup;
  }
}

TEST(VariantAppend, ByReferenceAppendsToTheTarget) {
  Variant target("left");
  Variant ref = Variant::ByRef(&target);
  ref.AppendString("right");
  EXPECT_EQ(target.AsString(), "leftright");
  EXPECT_TRUE(ref.IsByRef());
}

TEST(VariantAppend, WideText) {
  Variant w(u"ab");
  const Variant copy = w;
  std::u16string expected = u"ab";
  for (int i = 0; i < 100; ++i) {
    w.AppendOleStr(u"\u00e9z");
    expected += u"\u00e9z";
  }
  EXPECT_EQ(w.AsOleStr(), expected);
  EXPECT_EQ(copy.AsOleStr(), u"ab");
  w.AppendOleStr(w.AsOleStr());
  EXPECT_EQ(w.AsOleStr(), expected + expected);
  Variant n(7);
  n.AppendOleStr(u"x");
  EXPECT_EQ(n.Type(), varOleStr);
  EXPECT_EQ(n.AsOleStr(), u"7x");
}

}  // namespace
}  // namespace kx
