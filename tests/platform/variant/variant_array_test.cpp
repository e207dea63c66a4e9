// Variant arrays: bounds, element access, redimensioning, copies and the
// bounds error.
#include <gtest/gtest.h>

#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

using test::Describe;
using test::Outcome;

TEST(VariantArray, BoundsQueries) {
  // Each pair is an inclusive low and high bound, and neither has to start at zero or be positive.
  // The element count is the product of the lengths: 2 * 2 * 1 = 4.
  const Variant v = Variant::CreateArray({{0, 1}, {5, 6}, {-3, -3}}, varVariant);
  EXPECT_TRUE(v.IsArray());
  EXPECT_EQ(v.Type(), varArray | varVariant);
  EXPECT_EQ(v.DimCount(), 3);
  const int bounds[][2] = {{0, 1}, {5, 6}, {-3, -3}};
  // Dimensions are numbered from 1, hence the d - 1 into the C++ table.
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(v.LowBound(d), bounds[d - 1][0]) << d;
    EXPECT_EQ(v.HighBound(d), bounds[d - 1][1]) << d;
  }
  EXPECT_EQ(v.ElementCount(), 4u);
  // A high bound one below the low bound is the way to ask for an array without elements.
  const Variant empty = Variant::CreateArray({{0, -1}}, varVariant);  // confirmed by fpc
  EXPECT_EQ(empty.HighBound(1), -1);
  EXPECT_EQ(empty.ElementCount(), 0u);
}

TEST(VariantArray, ElementsStartAsTheKindsZero) {
  // "Empty " and "String " end in a space because Describe puts one between the kind and a text
  // that is empty here.
  const std::pair<VarType, const char*> table[] = {
      {varVariant, "Empty "},     {varInteger, "Integer 0"},  {varOleStr, "OleStr "},
      {varString, "String "},     {varBoolean, "Boolean False"}, {varDouble, "Double 0"},
      {varCurrency, "Currency 0"}, {varByte, "Byte 0"},
  };
  for (const auto& [type, expected] : table) {
    const Variant v = Variant::CreateArray({{1, 2}}, type);
    // Index 2 is the last element, so this also shows that the zero value reaches beyond the first
    // one.
    EXPECT_EQ(Describe(v.GetElement({2})), expected) << VarTypeName(type);
  }
}

TEST(VariantArray, TypedArraysConvertWhatIsStored) {
  test::EnglishSettings english;
  // The element kind belongs to the array, so a stored value is converted to it first: the text
  // "42" becomes an Integer, and 2.7 is rounded to 3.
  Variant v = Variant::CreateArray({{1, 3}}, varInteger);
  v.SetElement({1}, Variant("42"));  // fpc: 42
  v.SetElement({2}, Variant(2.7));   // fpc: 3
  EXPECT_EQ(Describe(v.GetElement({1})), "Integer 42");
  EXPECT_EQ(Describe(v.GetElement({2})), "Integer 3");
  // SetElement throws before the return is reached; the return is there to give the lambda its
  // Variant result.
  EXPECT_EQ(Outcome([&] {
              v.SetElement({3}, Variant("abc"));
              return v.GetElement({3});
            }),
            "EVariantTypeCastError: Could not convert variant of type (String) into type (Integer)");
  EXPECT_EQ(Describe(v.GetElement({3})), "Integer 0");  // a failed store changes nothing

  Variant any = Variant::CreateArray({{0, 1}}, varVariant);
  any.SetElement({0}, Variant("z"));
  EXPECT_EQ(Describe(any.GetElement({0})), "String z");  // kept as it is
}

TEST(VariantArray, MultiDimensionalIndexing) {
  Variant v = Variant::CreateArray({{0, 2}, {1, 3}}, varVariant);
  for (int i = 0; i <= 2; ++i) {
    // Each cell gets its own number, {2, 3} for example 23, and all are written before the first
    // is read. Two index pairs that landed on the same cell would show up.
    for (int j = 1; j <= 3; ++j) v.SetElement({i, j}, Variant(i * 10 + j));
  }
  for (int i = 0; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(v.GetElement({i, j}).ToInteger(), i * 10 + j);
  }
  // ElementRef gives access to the cell itself, so assigning to it changes the array without a
  // SetElement call.
  v.ElementRef({2, 3}) = Variant("in place");
  EXPECT_EQ(Describe(v.GetElement({2, 3})), "String in place");
}

TEST(VariantArray, BoundsErrors) {
  Variant v = Variant::CreateArray({{0, 2}, {5, 6}}, varVariant);
  // The first four miss one bound each, below or above, in the first or the second dimension. The
  // last three have the wrong number of indices for two dimensions: one, three and none.
  const std::vector<std::vector<std::int32_t>> badIndices = {
      {3, 5}, {-1, 5}, {0, 4}, {0, 7}, {0}, {0, 5, 0}, {}};
  for (const auto& indices : badIndices) {
    EXPECT_EQ(Outcome([&] { return v.GetElement(indices); }), "EVariantBadIndexError: Variant array bounds error");
    EXPECT_EQ(Outcome([&] {
                v.SetElement(indices, Variant(1));
                return Variant();
              }),
              "EVariantBadIndexError: Variant array bounds error");
  }
  // Valid dimensions here are 1 and 2.
  for (int dim : {0, 3, -1}) {
    EXPECT_EQ(Outcome([&] { return Variant(v.LowBound(dim)); }), "EVariantBadIndexError: Variant array bounds error")
        << dim;
  }
  // A value that is no array has no bounds to exceed, so it gets a different error class.
  EXPECT_EQ(Outcome([] { return Variant(Variant(5).LowBound(1)); }), "EVariantInvalidArgError: Invalid argument");
}

TEST(VariantArray, CreationErrors) {
  // One step below the empty array {0, -1}: the length would be -1.
  const std::vector<std::pair<std::int32_t, std::int32_t>> tooFew = {{0, -2}};
  // 1,048,577 squared is about 1.1 * 10^12 elements. In 32 bits that product would wrap to
  // 2,097,153 and look acceptable, so the count has to be checked in a wider type.
  const std::vector<std::pair<std::int32_t, std::int32_t>> huge = {{0, 1 << 20}, {0, 1 << 20}};
  const std::vector<std::pair<std::int32_t, std::int32_t>> none;
  const std::vector<std::pair<std::int32_t, std::int32_t>> ok = {{0, 1}};
  const char* kError = "EVariantArrayCreateError: Variant array cannot be created";
  EXPECT_EQ(Outcome([&] { return Variant::CreateArray(tooFew, varVariant); }), kError);  // as fpc
  EXPECT_EQ(Outcome([&] { return Variant::CreateArray(huge, varVariant); }), kError);
  EXPECT_EQ(Outcome([&] { return Variant::CreateArray(none, varVariant); }), kError);
  EXPECT_EQ(Outcome([&] { return Variant::CreateArray(ok, varNull); }), kError);
  EXPECT_EQ(Outcome([&] { return Variant::CreateArray(ok, 15); }), kError);
}

TEST(VariantArray, RedimKeepsElements) {
  Variant v = Variant::CreateArray({{1, 3}}, varInteger);
  v.SetElement({3}, Variant(3));
  // Redim takes the new high bound, not a length, and the low bound stays: 1..3 becomes 1..5, and
  // the two added elements start at zero.
  v.Redim(5);
  EXPECT_EQ(v.HighBound(1), 5);
  EXPECT_EQ(Describe(v.GetElement({3})), "Integer 3");
  EXPECT_EQ(Describe(v.GetElement({5})), "Integer 0");
  v.Redim(1);
  EXPECT_EQ(v.HighBound(1), 1);
  EXPECT_THROW(v.GetElement({2}), EVariantBadIndexError);

  // The last dimension of a two-dimensional array: existing cells keep
  // their place.
  Variant m = Variant::CreateArray({{0, 1}, {5, 6}}, varVariant);
  m.SetElement({1, 6}, Variant("z"));
  // Grows the second dimension from 5..6 to 5..8, which gives both rows two more cells. {1, 6}
  // must still be found under the same indices.
  m.Redim(8);
  EXPECT_EQ(Describe(m.GetElement({1, 6})), "String z");
  EXPECT_EQ(Describe(m.GetElement({1, 8})), "Empty ");
  EXPECT_EQ(Outcome([&] {
              // With a low bound of 5, a high bound of 4 would mean empty, so 3 is refused and the
              // array keeps its bound of 8.
              m.Redim(3);
              return Variant();
            }),
            "EVariantBadIndexError: Variant array bounds error");
  EXPECT_EQ(m.HighBound(2), 8);
}

TEST(VariantArray, AssignmentIsADeepCopy) {
  Variant a = Variant::ArrayOf({Variant(1), Variant("x")});
  Variant b = a;
  b.SetElement({0}, Variant(99));  // fpc: a[0] stays 1
  EXPECT_EQ(a.GetElement({0}).ToInteger(), 1);
  EXPECT_EQ(b.GetElement({0}).ToInteger(), 99);

  // Changes the copy in both remaining ways, through a cell reference and by resizing. Either
  // would show in a if the two shared storage.
  Variant c = a;
  c.ElementRef({1}) = Variant("y");
  c.Redim(3);
  EXPECT_EQ(Describe(a.GetElement({1})), "String x");
  EXPECT_EQ(a.HighBound(1), 1);

  // Nested arrays are copied too.
  Variant outer = Variant::ArrayOf({a});
  Variant copy = outer;
  // Writes two levels down, where a copy of the outer level alone would still share the inner
  // array.
  copy.ElementRef({0}).SetElement({0}, Variant(7));
  EXPECT_EQ(outer.GetElement({0}).GetElement({0}).ToInteger(), 1);
  EXPECT_EQ(copy.GetElement({0}).GetElement({0}).ToInteger(), 7);
}

TEST(VariantArray, StoringAnElementOfItself) {
  Variant a = Variant::ArrayOf({Variant("first"), Variant(2)});
  // The source lies inside the array that is being changed, so the store must not disturb it
  // before it has been read.
  a.SetElement({1}, a.ElementRef({0}));
  EXPECT_EQ(Describe(a.GetElement({1})), "String first");
  a.SetElement({0}, a);  // the array holds a copy of itself as it was
  // The inner array shows the state before the store: its element 0 is still the text, not another
  // array, so no cycle arises.
  const Variant inner = a.GetElement({0});
  EXPECT_EQ(DebugString(inner), "Array of Variant [0..1]");
  EXPECT_EQ(Describe(inner.GetElement({0})), "String first");
}

}  // namespace
}  // namespace kx
