// The Variant's one-call element access used by array designators, and the
// copies between numbers and counted values that skip the reference counts.
#include <gtest/gtest.h>

#include <string>

#include "platform/exceptions.h"
#include "platform/variant/variant.h"

namespace kx {
namespace {

TEST(ArrayAccessTest, FindElementNamesTheElementOrDeclines) {
  Variant a = Variant::CreateArray({{1, 3}}, varVariant);
  a.SetElement({2}, Variant("two"));
  const std::int32_t two[] = {2};
  const Variant* e = a.FindElement(two);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(*e, Variant("two"));
  const std::int32_t both[] = {2, 1};
  EXPECT_EQ(a.FindElement(both), nullptr);  // wrong number of indices
  EXPECT_EQ(Variant(5).FindElement(two), nullptr);
  for (std::int32_t bad : {0, 4, INT32_MIN, INT32_MAX}) {
    const std::int32_t index[] = {bad};
    EXPECT_THROW(a.FindElement(index), EVariantBadIndexError) << bad;
  }
  // The one-index form answers the same.
  ASSERT_NE(a.FindElement(2), nullptr);
  EXPECT_EQ(*a.FindElement(2), Variant("two"));
  EXPECT_EQ(Variant(5).FindElement(2), nullptr);
  for (std::int32_t bad : {0, 4, INT32_MIN, INT32_MAX}) {
    EXPECT_THROW(a.FindElement(bad), EVariantBadIndexError) << bad;
  }
  Variant m = Variant::CreateArray({{0, 1}, {5, 6}}, varVariant);
  EXPECT_EQ(m.FindElement(0), nullptr);  // two dimensions
  m.SetElement({1, 6}, Variant(16));
  const std::int32_t corner[] = {1, 6};
  ASSERT_NE(m.FindElement(corner), nullptr);
  EXPECT_EQ(*m.FindElement(corner), Variant(16));
}

TEST(ArrayAccessTest, StoreElementConvertsAndLeavesSharedCopiesAlone) {
  Variant ints = Variant::CreateArray({{0, 2}}, varInteger);
  const std::int32_t one[] = {1};
  ASSERT_TRUE(ints.StoreElement(one, Variant("7")));
  EXPECT_EQ(ints.GetElement({1}).Type(), varInteger);
  EXPECT_EQ(ints.GetElement({1}), Variant(7));
  // A failed conversion changes nothing.
  EXPECT_THROW(ints.StoreElement(one, Variant("x")), EVariantTypeCastError);
  EXPECT_EQ(ints.GetElement({1}), Variant(7));

  Variant a = Variant::CreateArray({{0, 2}}, varVariant);
  a.SetElement({0}, Variant("first"));
  Variant copy = a;
  ASSERT_TRUE(a.StoreElement(one, Variant(42)));
  EXPECT_EQ(a.GetElement({1}), Variant(42));
  EXPECT_TRUE(copy.GetElement({1}).IsEmpty());
  // An element of the array itself, shared or not.
  const std::int32_t two[] = {2};
  ASSERT_TRUE(a.StoreElement(two, *a.FindElement(std::span<const std::int32_t>({0}))));
  Variant shared = a;
  ASSERT_TRUE(a.StoreElement(one, *a.FindElement(two)));
  EXPECT_EQ(a.GetElement({1}), Variant("first"));
  EXPECT_EQ(shared.GetElement({1}), Variant(42));

  // The one-index form: converted, copy on write, declined for other shapes.
  ASSERT_TRUE(ints.StoreElement(2, Variant("8")));
  EXPECT_EQ(ints.GetElement({2}).Type(), varInteger);
  EXPECT_EQ(ints.GetElement({2}), Variant(8));
  Variant before = a;
  ASSERT_TRUE(a.StoreElement(0, Variant(-1)));
  EXPECT_EQ(a.GetElement({0}), Variant(-1));
  EXPECT_EQ(before.GetElement({0}), Variant("first"));
  EXPECT_THROW(a.StoreElement(3, Variant(1)), EVariantBadIndexError);
  Variant grid = Variant::CreateArray({{0, 1}, {0, 1}}, varVariant);
  EXPECT_FALSE(grid.StoreElement(0, Variant(1)));

  const std::int32_t pair[] = {0, 0};
  EXPECT_FALSE(a.StoreElement(pair, Variant(1)));
  Variant notArray(3);
  EXPECT_FALSE(notArray.StoreElement(one, Variant(1)));
  EXPECT_EQ(notArray, Variant(3));
  EXPECT_THROW(a.StoreElement(std::span<const std::int32_t>({3}), Variant(1)), EVariantBadIndexError);
}

TEST(ArrayAccessTest, OneIndexStoreInPlaceTakesItsOwnElementsAndWhatReferencesPointTo) {
  Variant a = Variant::CreateArray({{1, 3}}, varVariant);
  ASSERT_TRUE(a.StoreElement(1, Variant("one")));
  const Variant* body = a.FindElement(1);
  // An element of the array itself, the only holder of its text.
  ASSERT_TRUE(a.StoreElement(2, *a.FindElement(1)));
  ASSERT_TRUE(a.StoreElement(1, *a.FindElement(1)));
  ASSERT_TRUE(a.StoreElement(1, Variant(7)));
  EXPECT_EQ(a.GetElement({2}), Variant("one"));
  EXPECT_EQ(a.GetElement({1}), Variant(7));
  EXPECT_EQ(a.FindElement(1), body);  // written in place, not copied
  // A reference is stored as the value it points to, never as itself.
  Variant target("pointed");
  ASSERT_TRUE(a.StoreElement(3, Variant::ByRef(&target)));
  target = Variant(0);
  EXPECT_EQ(a.GetElement({3}), Variant("pointed"));
  // Arrays of a fixed element kind convert, as SetElement does.
  Variant flags = Variant::CreateArray({{0, 1}}, varBoolean);
  ASSERT_TRUE(flags.StoreElement(1, Variant(1)));
  EXPECT_EQ(flags.GetElement({1}).Type(), varBoolean);
}

TEST(ArrayAccessTest, AssignmentsBetweenNumbersAndStringsKeepTheCounts) {
  // A copy that skipped the count would let the append below grow the
  // shared text in place, and the other holder would see it.
  Variant text("abc");
  Variant holder(5);
  holder = text;
  text.AppendString("d");
  EXPECT_EQ(holder, Variant("abc"));
  EXPECT_EQ(text, Variant("abcd"));
  holder = Variant(6);  // releases its share
  EXPECT_EQ(holder, Variant(6));
  Variant number(1.5);
  number = holder;
  EXPECT_EQ(number.Type(), varInteger);
  Variant moved("xyz");
  Variant target(2);
  target = std::move(moved);
  EXPECT_EQ(target, Variant("xyz"));
  EXPECT_TRUE(moved.IsEmpty());
  target = target;  // self-assignment of a counted value
  EXPECT_EQ(target, Variant("xyz"));
  Variant& alias = number;
  number = std::move(alias);  // a move into itself keeps the value
  EXPECT_EQ(number, Variant(6));
}

}  // namespace
}  // namespace kx
