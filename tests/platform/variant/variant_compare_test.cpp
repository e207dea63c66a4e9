// Comparisons on mixed kinds. Each row gives the relationship; the test
// checks Compare() and all six operators against it. The `fpc` column marks
// rows whose six operator results Free Pascal 3.2.2 gives identically.
#include <gtest/gtest.h>

#include <limits>

#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

using R = VarCompareResult;

// Short form for the table. The value must lie in -128..127, as the cast would change a larger one
// without notice.
Variant SI(int v) { return Variant::FromShortInt(static_cast<std::int8_t>(v)); }

// The fpc flag appears only in the failure trace; a row is checked in the same way with or without
// it.
struct CompareCase {
  const char* name;
  Variant a, b;
  R expected;
  bool fpc;
};

// Makes a failed comparison report words instead of enum numbers. There is no default label, so a
// compiler can warn when an enumerator is added without a name here.
const char* Name(R r) {
  switch (r) {
    case R::Less: return "Less";
    case R::Equal: return "Equal";
    case R::Greater: return "Greater";
    case R::NotEqual: return "NotEqual";
  }
  return "?";
}

TEST(VariantCompare, Relationships) {
  // As doubles these two neighbours would both round to 9223372036854775808 and compare equal. The
  // rows that use them, one against a text, therefore need an exact integer comparison.
  const Variant int64Max = Variant::FromInt64(std::numeric_limits<std::int64_t>::max());
  const Variant int64Below = Variant::FromInt64(std::numeric_limits<std::int64_t>::max() - 1);
  // NaN is neither less than, equal to nor greater than itself, which is the case that NotEqual
  // stands for.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Two texts compare as text, so "10" is less than "9"; a text beside a number is read as a
  // number, so "10" is greater than 9. Two Booleans order True above False, but beside a number
  // True counts as -1 and is less than 1. Beside a text it becomes "True", which sorts before
  // "false" because capitals come first. Empty is below everything, even Null, 0 and "", and Null
  // is below the other values. FromCurrency counts ten-thousandths, so 15000 equals "1.5".
  const std::vector<CompareCase> table = {
      {"7 vs 2", SI(7), SI(2), R::Greater, true},
      {"Integer vs Integer", Variant(-5), Variant(3), R::Less, false},
      {"MaxInt vs 1", Variant(std::numeric_limits<std::int32_t>::max()), SI(1), R::Greater, true},
      {"Int64 neighbours", int64Max, int64Below, R::Greater, true},
      {"1 vs 1.0", SI(1), Variant(1.0), R::Equal, true},
      {"Double vs Double", Variant(0.0), Variant(0.0), R::Equal, true},
      {"Currency vs Currency", Variant::FromCurrency(1), Variant::FromCurrency(2), R::Less, false},
      {"NaN", Variant(nan), Variant(nan), R::NotEqual, false},
      {"a vs b", Variant("a"), Variant("b"), R::Less, true},
      {"a vs A", Variant("a"), Variant("A"), R::Greater, true},
      {"case-sensitive", Variant("abc"), Variant("ABD"), R::Greater, true},
      {"prefix", Variant("ab"), Variant("abc"), R::Less, true},
      {"texts of numbers", Variant("10"), Variant("9"), R::Less, true},
      {"bytes compare unsigned", Variant("\xc3\xa9"), Variant("z"), R::Greater, false},
      {"text vs number", Variant("10"), SI(9), R::Greater, true},
      {"number vs text", SI(10), Variant("9"), R::Greater, true},
      {"Double vs text", Variant(1.5), Variant("1.5"), R::Equal, true},
      {"Currency vs text", Variant::FromCurrency(15000), Variant("1.5"), R::Equal, true},
      {"Currency vs larger text", Variant::FromCurrency(15000), Variant("2"), R::Less, true},
      {"numeric text vs text", Variant("1.5"), Variant("abc"), R::Less, true},
      {"Int64 vs exact text", int64Max, Variant("9223372036854775806"), R::Greater, false},
      {"OleStr vs String", Variant(u"a"), Variant("b"), R::Less, true},
      {"OleStr vs OleStr", Variant(u"b"), Variant(u"a"), R::Greater, true},
      {"OleStr vs number", Variant(u"10"), SI(9), R::Greater, true},
      {"True vs True", Variant(true), Variant(true), R::Equal, true},
      {"True vs False", Variant(true), Variant(false), R::Greater, true},
      {"True vs -1", Variant(true), SI(-1), R::Equal, true},
      {"True vs 1", Variant(true), SI(1), R::Less, true},
      {"True vs text compares texts", Variant(true), Variant("false"), R::Less, true},
      {"Null vs 1", Variant::Null(), SI(1), R::Less, true},
      {"Null vs Null", Variant::Null(), Variant::Null(), R::Equal, true},
      {"text vs Null", Variant("a"), Variant::Null(), R::Greater, true},
      {"Empty vs 1", Variant(), SI(1), R::Less, true},
      {"1 vs Empty", SI(1), Variant(), R::Greater, true},
      {"Empty vs Empty", Variant(), Variant(), R::Equal, true},
      {"Empty vs text", Variant(), Variant("x"), R::Less, true},
      {"Empty vs Null", Variant(), Variant::Null(), R::Less, true},
      {"Empty vs -1", Variant(), SI(-1), R::Less, true},
      {"Empty vs 0", Variant(), SI(0), R::Less, true},
      {"Empty vs False", Variant(), Variant(false), R::Less, true},
      {"Empty vs empty text", Variant(), Variant(""), R::Less, false},
      {"Date vs Date", Variant::FromDate(3.5), Variant::FromDate(1.25), R::Greater, true},
      {"Date vs number", Variant::FromDate(1.5), SI(2), R::Less, true},
      {"Date vs date text", Variant::FromDate(45000), Variant("3/15/2023"), R::Equal, false},
      {"Date vs number text", Variant::FromDate(1.5), Variant("1.5"), R::Equal, false},
  };
  // Must be in force before the loop, since Compare reads "3/15/2023" month first and "1.5" with a
  // decimal point.
  test::EnglishSettings english;
  for (const CompareCase& c : table) {
    SCOPED_TRACE(std::string(c.name) + (c.fpc ? " (fpc)" : ""));
    const R r = Compare(c.a, c.b);
    EXPECT_STREQ(Name(r), Name(c.expected));
    EXPECT_EQ(c.a == c.b, r == R::Equal);
    EXPECT_EQ(c.a != c.b, r != R::Equal);
    EXPECT_EQ(c.a < c.b, r == R::Less);
    // Neither <= nor >= holds for NotEqual, so a <= b is not the same as !(a > b). Of the six
    // operators, NaN satisfies != alone.
    EXPECT_EQ(c.a <= c.b, r == R::Less || r == R::Equal);
    EXPECT_EQ(c.a > c.b, r == R::Greater);
    EXPECT_EQ(c.a >= c.b, r == R::Greater || r == R::Equal);
  }
}

TEST(VariantCompare, ReferencesCompareTheirTargets) {
  Variant target(5);
  const Variant ref = Variant::ByRef(&target);
  EXPECT_TRUE(ref == Variant(5));
  // The reference follows its target even when the new value is of another kind, here from Integer
  // to String.
  target = Variant("x");
  EXPECT_TRUE(ref == Variant("x"));
}

TEST(VariantCompare, Errors) {
  // Row i belongs to entry i of expected, so both lists must keep the same order. "abc" fails only
  // because the other side is a number; against a text it would compare. Arrays are refused even
  // when their contents are equal.
  const std::pair<Variant, Variant> table[] = {
      {Variant("abc"), SI(2)},
      {Variant::ArrayOf({Variant(1)}), Variant::ArrayOf({Variant(1)})},
      {Variant::FromDispatch(nullptr), Variant(1)},
      {Variant(1), Variant::FromError(0)},
  };
  const char* expected[] = {
      "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)",
      "EVariantInvalidOpError: Invalid variant operation",
      "EVariantInvalidOpError: Invalid variant operation",
      "EVariantInvalidOpError: Invalid variant operation",
  };
  for (std::size_t i = 0; i < std::size(table); ++i) {
    // The operator itself throws. Its bool is wrapped in a Variant only to fit the result type
    // that Outcome expects.
    EXPECT_EQ(test::Outcome([&] { return Variant(table[i].first == table[i].second); }), expected[i]) << i;
  }
}

}  // namespace
}  // namespace kx
