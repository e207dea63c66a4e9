// Operators on mixed kinds. The `fpc` column marks outcomes that Free
// Pascal 3.2.2's Variants unit gives identically (its small integer
// literals are ShortInt, hence SI below).
#include <gtest/gtest.h>

#include <limits>

#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

using test::Outcome;

using BinOp = Variant (*)(const Variant&, const Variant&);
using UnOp = Variant (*)(const Variant&);

// The lambdas capture nothing, so they convert to plain BinOp pointers. That lets an infix
// operator share a table column with named operations such as IntDiv, Shl and Concat.
const BinOp kAdd = [](const Variant& a, const Variant& b) { return a + b; };
const BinOp kSub = [](const Variant& a, const Variant& b) { return a - b; };
const BinOp kMul = [](const Variant& a, const Variant& b) { return a * b; };
const BinOp kDiv = [](const Variant& a, const Variant& b) { return a / b; };

// The cast keeps eight bits, so arguments must lie in -128..127. SI(200) would build a Variant
// holding -56, and the row would then test another sum than its name says.
Variant SI(int v) { return Variant::FromShortInt(static_cast<std::int8_t>(v)); }

// These are plain int, so Variant(kMaxInt) picks the Integer kind. The promotion rows need
// operands at the very edge of that kind.
constexpr int kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr int kMinInt = std::numeric_limits<std::int32_t>::min();
const Variant kInt64Max = Variant::FromInt64(std::numeric_limits<std::int64_t>::max());
const Variant kInt64Min = Variant::FromInt64(std::numeric_limits<std::int64_t>::min());

// Rows are filled by position, so the order of the fields is part of every table below.
struct BinCase {
  const char* name;
  BinOp op;
  Variant a, b;
  // The kind name, a space and the value, as in "Integer 9", or the exception's name, a colon and
  // its message. Null has no value text, so its rows end in a space that must stay.
  const char* expected;
  // Only changes the trace label. Rows marked false are checked just as strictly.
  bool fpc;
};

void RunTable(const std::vector<BinCase>& table) {
  // Must stay alive for the whole loop: the expected texts rely on a decimal point, month-first
  // dates and a 12-hour clock.
  test::EnglishSettings english;
  for (const BinCase& c : table) {
    // EXPECT_EQ does not stop the loop, so several rows can fail in one run. The trace tells them
    // apart, since they share one source line.
    SCOPED_TRACE(std::string(c.name) + (c.fpc ? " (fpc)" : ""));
    // The operator has to run inside the lambda. Called directly as an argument, it would throw
    // before Outcome was entered, and the error rows could not be turned into text.
    EXPECT_EQ(Outcome([&] { return c.op(c.a, c.b); }), c.expected);
  }
}

// Small kinds are widened before the arithmetic, so Byte 200 + 100 is Integer 300 and Byte 5 - 7
// is Integer -2 with no wrap at eight bits. A LongWord or Int64 operand lifts the result to Int64
// even when the value is small, as in LongWord 5 - 2.
TEST(VariantOps, Integers) {
  // "/" gives a Double even for two integers, while div truncates toward zero and mod takes the
  // sign of the left operand: -7 div 2 is -3, and -3 * 2 + -1 gives back -7.
  RunTable({
      {"7 + 2", kAdd, SI(7), SI(2), "Integer 9", true},
      {"7 - 2", kSub, SI(7), SI(2), "Integer 5", true},
      {"7 * 2", kMul, SI(7), SI(2), "Integer 14", true},
      {"7 / 2", kDiv, SI(7), SI(2), "Double 3.5", true},
      {"7 div 2", IntDiv, SI(7), SI(2), "Integer 3", true},
      {"7 mod 2", Mod, SI(7), SI(2), "Integer 1", true},
      {"7 and 2", And, SI(7), SI(2), "Integer 2", true},
      {"7 or 2", Or, SI(7), SI(2), "Integer 7", true},
      {"7 xor 2", Xor, SI(7), SI(2), "Integer 5", true},
      {"7 shl 2", Shl, SI(7), SI(2), "Integer 28", true},
      {"7 shr 2", Shr, SI(7), SI(2), "Integer 1", true},
      {"-7 div 2", IntDiv, SI(-7), SI(2), "Integer -3", true},
      {"-7 mod 2", Mod, SI(-7), SI(2), "Integer -1", true},
      {"Integer + Integer", kAdd, Variant(40), Variant(2), "Integer 42", false},
      {"Integer + Double", kAdd, Variant(1), Variant(0.5), "Double 1.5", false},
      {"Double - Integer", kSub, Variant(1.5), Variant(2), "Double -0.5", false},
      {"Integer * Double", kMul, Variant(3), Variant(0.5), "Double 1.5", false},
      {"Integer / Integer", kDiv, Variant(7), Variant(2), "Double 3.5", false},
      {"Integer / 0", kDiv, Variant(7), Variant(0), "EZeroDivide: Floating point division by zero", false},
      {"Double / Double", kDiv, Variant(0.0), Variant(0.0), "EInvalidOp: Invalid floating point operation", false},
      {"Smallint + Smallint", kAdd, Variant::FromSmallint(30000), Variant::FromSmallint(30000), "Integer 60000", true},
      {"Byte + Byte", kAdd, Variant::FromByte(200), Variant::FromByte(100), "Integer 300", true},
      {"Byte - Byte", kSub, Variant::FromByte(5), Variant::FromByte(7), "Integer -2", true},
      {"Word + ShortInt", kAdd, Variant::FromWord(200), SI(5), "Integer 205", true},
      {"LongWord - ShortInt", kSub, Variant::FromLongWord(5), SI(2), "Int64 3", true},
      {"Int64 + ShortInt", kAdd, Variant::FromInt64(5), SI(2), "Int64 7", true},
      {"Int64 / ShortInt", kDiv, Variant::FromInt64(5), SI(2), "Double 2.5", true},
  });
}

// The result, not the operands, decides the promotion: Integer goes to Int64, and Int64 to Double.
// Int64 max * 1 still fits and stays exact, but adding 1 moves it to Double, with 15 digits shown.
// LongWord 4000000000 squared is 1.6E19, above the Int64 limit of about 9.22E18, so it becomes a
// Double too. A Double has nothing wider to go to, so 1e308 * 10 raises EOverflow.
TEST(VariantOps, OverflowPromotes) {
  // Shifts wrap instead of promoting. For 32-bit operands only the low five bits of the count
  // matter: 32 acts as 0, 33 as 1 and -1 as 31, and shr fills with zeros, so MinInt shr -1 is 1.
  // An Int64 operand takes larger counts, hence 1 shl 40. MinInt div -1 can move up to Int64, but
  // Int64 min div -1 has no wider integer kind and raises EIntOverflow, while mod -1 is simply 0.
  RunTable({
      {"MaxInt + 1", kAdd, Variant(kMaxInt), SI(1), "Int64 2147483648", true},
      {"MaxInt * 2", kMul, Variant(kMaxInt), SI(2), "Int64 4294967294", true},
      {"MinInt + -1", kAdd, Variant(kMinInt), SI(-1), "Int64 -2147483649", true},
      {"MinInt * -1", kMul, Variant(kMinInt), SI(-1), "Int64 2147483648", true},
      {"Integer + Integer fast path", kAdd, Variant(kMaxInt), Variant(kMaxInt), "Int64 4294967294", false},
      {"Integer - Integer fast path", kSub, Variant(kMinInt), Variant(1), "Int64 -2147483649", false},
      {"Integer * Integer fast path", kMul, Variant(kMaxInt), Variant(kMaxInt), "Int64 4611686014132420609", false},
      {"Int64 max + 1", kAdd, kInt64Max, SI(1), "Double 9.22337203685478E18", true},
      {"Int64 max * 1", kMul, kInt64Max, SI(1), "Int64 9223372036854775807", true},
      {"LongWord + LongWord", kAdd, Variant::FromLongWord(4000000000u), Variant::FromLongWord(4000000000u),
       "Int64 8000000000", true},
      {"LongWord * LongWord", kMul, Variant::FromLongWord(4000000000u), Variant::FromLongWord(4000000000u),
       "Double 1.6E19", true},
      {"MaxInt shl 1 wraps", Shl, Variant(kMaxInt), SI(1), "Integer -2", true},
      {"MinInt shr -1", Shr, Variant(kMinInt), SI(-1), "Integer 1", true},
      {"shift count wraps at 32", Shl, SI(1), SI(32), "Integer 1", true},
      {"shift count 33", Shl, SI(1), SI(33), "Integer 2", true},
      {"Int64 shl 40", Shl, Variant::FromInt64(1), SI(40), "Int64 1099511627776", true},
      {"MinInt div -1", IntDiv, Variant(kMinInt), SI(-1), "Int64 2147483648", false},
      {"Int64 min div -1", IntDiv, kInt64Min, SI(-1), "EIntOverflow: Arithmetic overflow", false},
      {"Int64 min mod -1", Mod, kInt64Min, SI(-1), "Int64 0", false},
      {"Double overflow", kMul, Variant(1e308), Variant(10.0), "EOverflow: Floating point overflow", false},
  });
}

// The operator picks the error, not the operand kinds. "/" raises EZeroDivide, or EInvalidOp when
// a Double zero is divided by zero; div and mod raise EDivByZero even for 1.5 or Booleans, because
// they work on integers. Currency follows the floating point rule although it is stored as a
// scaled integer.
TEST(VariantOps, DivisionByZero) {
  RunTable({
      {"7 / 0", kDiv, SI(7), SI(0), "EZeroDivide: Floating point division by zero", true},
      {"7 div 0", IntDiv, SI(7), SI(0), "EDivByZero: Division by zero", true},
      {"7 mod 0", Mod, SI(7), SI(0), "EDivByZero: Division by zero", true},
      {"1.5 / 0", kDiv, Variant(1.5), SI(0), "EZeroDivide: Floating point division by zero", true},
      {"0 / 0", kDiv, Variant(0.0), SI(0), "EInvalidOp: Invalid floating point operation", true},
      {"1.5 div 0", IntDiv, Variant(1.5), SI(0), "EDivByZero: Division by zero", true},
      {"Currency / 0", kDiv, Variant::FromCurrency(15000), SI(0), "EZeroDivide: Floating point division by zero", true},
      {"True div False", IntDiv, Variant(true), Variant(false), "EDivByZero: Division by zero", true},
  });
}

TEST(VariantOps, FloatsCurrencyAndDates) {
  // FromCurrency takes ten-thousandths. Currency wins over Double in mixed arithmetic, so 1.5 /
  // 2.25 is rounded to four places, 0.6667. It does not promote on overflow but raises EOverflow.
  const Variant cur = Variant::FromCurrency(15000);  // 1.5
  // A Date counts days from 12/30/1899, with the time as the fraction. Below zero the fraction
  // still runs forward within the day: 0.25 - 3.5 is -3.25, day -3 at 6 AM. 1.5 - 2 is -0.5, whose
  // day part is zero, so only the time is printed. Sums keep the Date kind, but Date - Date,
  // products and quotients are Doubles.
  RunTable({
      {"Double + ShortInt", kAdd, Variant(7.5), SI(2), "Double 9.5", true},
      {"Double div rounds first", IntDiv, Variant(7.5), SI(2), "Integer 4", true},
      {"Double mod", Mod, Variant(7.5), SI(2), "Integer 0", true},
      {"Double or", Or, Variant(7.5), SI(2), "Integer 10", true},
      {"Double shl", Shl, Variant(7.5), SI(2), "Integer 32", true},
      {"big Double div", IntDiv, Variant(3e9), SI(2), "Integer 1500000000", true},
      {"Single + Smallint", kAdd, Variant(1.5f), Variant::FromSmallint(1), "Double 2.5", true},
      {"Single + Single", kAdd, Variant(1.5f), Variant(2.0f), "Double 3.5", true},
      {"Integer + Double", kAdd, SI(1), Variant(0.5), "Double 1.5", true},
      {"Currency + ShortInt", kAdd, cur, SI(2), "Currency 3.5", true},
      {"Currency * ShortInt", kMul, cur, SI(2), "Currency 3", true},
      {"Currency / ShortInt", kDiv, cur, SI(2), "Currency 0.75", true},
      {"Currency + Double", kAdd, cur, Variant(2.25), "Currency 3.75", true},
      {"Currency * Double", kMul, cur, Variant(2.25), "Currency 3.375", true},
      {"Currency / Double", kDiv, cur, Variant(2.25), "Currency 0.6667", true},
      {"Currency * Currency", kMul, cur, Variant::FromCurrency(20000), "Currency 3", true},
      {"Currency div", IntDiv, cur, SI(2), "Integer 1", true},
      {"Currency overflow", kMul, Variant::FromCurrency(std::numeric_limits<std::int64_t>::max()), SI(2),
       "EOverflow: Floating point overflow", false},
      {"Date + ShortInt", kAdd, Variant::FromDate(1.5), SI(2), "Date 1/2/1900 12:00:00 PM", true},
      {"Date - ShortInt", kSub, Variant::FromDate(1.5), SI(2), "Date 12:00:00 PM", true},
      {"Date * ShortInt", kMul, Variant::FromDate(1.5), SI(2), "Double 3", true},
      {"Date / ShortInt", kDiv, Variant::FromDate(1.5), SI(2), "Double 0.75", true},
      {"Date + Date", kAdd, Variant::FromDate(3.5), Variant::FromDate(1.25), "Date 1/3/1900 6:00:00 PM", true},
      {"Date - Date", kSub, Variant::FromDate(3.5), Variant::FromDate(1.25), "Double 2.25", true},
      {"Double - Date", kSub, Variant(0.25), Variant::FromDate(3.5), "Date 12/27/1899 6:00:00 AM", true},
      {"Date + Currency", kAdd, Variant::FromDate(3.5), Variant::FromCurrency(10000), "Date 1/3/1900 12:00:00 PM", true},
  });
}

// "+" joins only when both sides are text, or text meets Empty: "7" + "2" is "72", but "7" + 2 is
// Double 9 and "7" - "2" is Double 5. One OleStr side makes the joined text OleStr. Since True
// counts as -1, "15" + True is 14.
TEST(VariantOps, Strings) {
  // Text that fails to convert raises an error; "+" does not fall back to joining. Concat joins
  // numbers as well, so 1 and 2 give "12", yet a Null operand still makes the whole result Null.
  RunTable({
      {"String + String", kAdd, Variant("7"), Variant("2"), "String 72", true},
      {"String - String", kSub, Variant("7"), Variant("2"), "Double 5", true},
      {"String + ShortInt", kAdd, Variant("7"), SI(2), "Double 9", true},
      {"String / String", kDiv, Variant("10"), Variant("9"), "Double 1.11111111111111", true},
      {"String div String", IntDiv, Variant("7"), Variant("2"), "Integer 3", true},
      {"String and String", And, Variant("7"), Variant("2"), "Integer 2", true},
      {"String + Double", kAdd, Variant("1.5"), Variant(2.5), "Double 4", true},
      {"String + Currency", kAdd, Variant("1.5"), Variant::FromCurrency(25000), "Currency 4", true},
      {"String + Int64", kAdd, Variant("15"), Variant::FromInt64(2), "Double 17", true},
      {"String div Int64", IntDiv, Variant("15"), Variant::FromInt64(2), "Int64 7", false},
      {"String + Boolean", kAdd, Variant("15"), Variant(true), "Double 14", true},
      {"OleStr + String", kAdd, Variant(u"a"), Variant("b"), "OleStr ab", true},
      {"String + OleStr", kAdd, Variant("a"), Variant(u"b"), "OleStr ab", true},
      {"OleStr + OleStr", kAdd, Variant(u"a"), Variant(u"b"), "OleStr ab", true},
      {"Empty + String", kAdd, Variant(), Variant("x"), "String x", false},
      {"text that is no number", kAdd, Variant("abc"), SI(2),
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)", false},
      {"String - String without numbers", kSub, Variant("a"), Variant("b"),
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)", false},
      {"Concat numbers", Concat, SI(1), Variant(2), "String 12", false},
      {"Concat Boolean", Concat, Variant(true), Variant("x"), "String Truex", false},
      {"Concat OleStr", Concat, Variant(u"a"), Variant(1.5), "OleStr a1.5", false},
      {"Concat Null", Concat, Variant("a"), Variant::Null(), "Null ", false},
  });
}

// Null passes through each operator listed, whereas Empty acts as zero. True is -1 in arithmetic,
// all bits set, so True or 1 stays -1 and True shr 1 is 2147483647.
TEST(VariantOps, NullEmptyAndBooleans) {
  // A logical result stays Boolean when the other side is Boolean, Empty or text such as "false";
  // next to a ShortInt it turns Integer. Arithmetic on two Booleans gives an Integer.
  RunTable({
      {"Null + 1", kAdd, Variant::Null(), SI(1), "Null ", true},
      {"Null / 1", kDiv, Variant::Null(), SI(1), "Null ", true},
      {"Null div 1", IntDiv, Variant::Null(), SI(1), "Null ", true},
      {"Null and 1", And, Variant::Null(), SI(1), "Null ", true},
      {"Null or 1", Or, Variant::Null(), SI(1), "Null ", false},
      {"Null xor 1", Xor, Variant::Null(), SI(1), "Null ", true},
      {"Null shl 1", Shl, Variant::Null(), SI(1), "Null ", true},
      {"String + Null", kAdd, Variant("a"), Variant::Null(), "Null ", true},
      {"Null + Null", kAdd, Variant::Null(), Variant::Null(), "Null ", true},
      {"Empty + 1", kAdd, Variant(), SI(1), "Integer 1", false},
      {"Empty * 5", kMul, Variant(), SI(5), "Integer 0", false},
      {"Empty and False", And, Variant(), Variant(false), "Boolean False", false},
      {"True + 1", kAdd, Variant(true), SI(1), "Integer 0", true},
      {"True - 1", kSub, Variant(true), SI(1), "Integer -2", true},
      {"True and 1", And, Variant(true), SI(1), "Integer 1", true},
      {"True or 1", Or, Variant(true), SI(1), "Integer -1", true},
      {"True shr 1", Shr, Variant(true), SI(1), "Integer 2147483647", true},
      {"True and False", And, Variant(true), Variant(false), "Boolean False", true},
      {"True or False", Or, Variant(true), Variant(false), "Boolean True", true},
      {"True xor False", Xor, Variant(true), Variant(false), "Boolean True", true},
      {"True and text", And, Variant(true), Variant("false"), "Boolean False", true},
      {"True or text", Or, Variant(true), Variant("false"), "Boolean True", true},
      {"True + False", kAdd, Variant(true), Variant(false), "Integer -1", false},
      {"array + 1", kAdd, Variant::ArrayOf({Variant(1)}), SI(1), "EVariantInvalidOpError: Invalid variant operation",
       false},
      {"Dispatch + 1", kAdd, Variant::FromDispatch(nullptr), SI(1), "EVariantInvalidOpError: Invalid variant operation",
       false},
  });
}

// Not keeps the width of an integer kind, so Byte 5 becomes 250 and Word 5 becomes 65530.
// Fractional kinds round first, ties to even: 2.5 becomes 2, then -3.
TEST(VariantOps, UnaryOperators) {
  struct UnCase {
    const char* name;
    UnOp op;
    Variant a;
    const char* expected;
    bool fpc;
  };
  // Negate moves unsigned kinds to a wider signed one, and widens a signed kind only at its
  // minimum: ShortInt -128 becomes Smallint 128. True negates to Smallint -1, so the -1 it stands
  // for in binary arithmetic does not apply here.
  const std::vector<UnCase> table = {
      {"not True", Not, Variant(true), "Boolean False", true},
      {"not False", Not, Variant(false), "Boolean True", true},
      {"not ShortInt", Not, SI(5), "ShortInt -6", true},
      {"not MinInt", Not, Variant(kMinInt), "Integer 2147483647", true},
      {"not Byte", Not, Variant::FromByte(5), "Byte 250", true},
      {"not Word", Not, Variant::FromWord(5), "Word 65530", true},
      {"not LongWord", Not, Variant::FromLongWord(5), "LongWord 4294967290", false},
      {"not Smallint", Not, Variant::FromSmallint(5), "Smallint -6", true},
      {"not Double", Not, Variant(2.5), "Integer -3", true},
      {"not Single", Not, Variant(2.5f), "Integer -3", true},
      {"not Currency", Not, Variant::FromCurrency(25000), "Integer -3", true},
      {"not Date", Not, Variant::FromDate(2.5), "Integer -3", true},
      {"not numeric text", Not, Variant("5"), "Integer -6", true},
      {"not Boolean text", Not, Variant("true"), "Boolean False", true},
      {"not Null", Not, Variant::Null(), "Null ", true},
      {"not Empty", Not, Variant(), "Integer -1", false},
      {"not text", Not, Variant("abc"),
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Int64)", false},
      {"-True", Negate, Variant(true), "Smallint -1", true},
      {"-False", Negate, Variant(false), "Smallint 0", true},
      {"-ShortInt", Negate, SI(5), "ShortInt -5", true},
      {"-ShortInt min", Negate, SI(-128), "Smallint 128", false},
      {"-Byte", Negate, Variant::FromByte(5), "Smallint -5", true},
      {"-Word", Negate, Variant::FromWord(5), "Integer -5", true},
      {"-LongWord", Negate, Variant::FromLongWord(4000000000u), "Int64 -4000000000", false},
      {"-Smallint", Negate, Variant::FromSmallint(5), "Smallint -5", true},
      {"-Integer", Negate, Variant(5), "Integer -5", false},
      {"-MinInt", Negate, Variant(kMinInt), "Int64 2147483648", false},
      {"-Int64 min", Negate, kInt64Min, "Double 9.22337203685478E18", false},
      {"-Double", Negate, Variant(2.5), "Double -2.5", true},
      {"-Single", Negate, Variant(2.5f), "Single -2.5", true},
      {"-Currency", Negate, Variant::FromCurrency(25000), "Currency -2.5", true},
      {"-Date", Negate, Variant::FromDate(2.5), "Date 12/28/1899 12:00:00 PM", true},
      {"-numeric text", Negate, Variant("5"), "Double -5", true},
      {"-Null", Negate, Variant::Null(), "Null ", true},
      {"-Empty", Negate, Variant(), "Integer 0", false},
      {"-array", Negate, Variant::ArrayOf({}), "EVariantInvalidOpError: Invalid variant operation", false},
  };
  // RunTable takes only two-operand rows, so its settings and trace are repeated here.
  test::EnglishSettings english;
  for (const UnCase& c : table) {
    SCOPED_TRACE(std::string(c.name) + (c.fpc ? " (fpc)" : ""));
    EXPECT_EQ(Outcome([&] { return c.op(c.a); }), c.expected);
  }
  EXPECT_EQ(test::Describe(-Variant(3)), "Integer -3");  // the operator is Negate
}

}  // namespace
}  // namespace kx
