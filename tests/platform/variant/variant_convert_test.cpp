// Conversions between kinds. The `fpc` column marks cases whose outcome
// (kind, value, error class and message) Free Pascal 3.2.2's Variants unit
// gives identically; unmarked cases are ours where it differs or was not
// asked, mostly mends of silent wrap-around.
#include <gtest/gtest.h>

#include <limits>

#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

using test::Describe;
using test::Outcome;

// A row holds either the converted value or the error in expected, both in the text form that
// Outcome produces. The fpc flag only marks the failure trace.
struct ConvertCase {
  const char* name;
  Variant input;
  VarType target;
  const char* expected;
  bool fpc;
};

// Runs each row through VarAsType under English settings, because dates and decimal signs would
// otherwise depend on the machine. Outcome turns exceptions into text, so a throwing row does not
// stop those after it, and the trace names the row that failed.
void RunTable(const std::vector<ConvertCase>& table) {
  test::EnglishSettings english;
  for (const ConvertCase& c : table) {
    SCOPED_TRACE(std::string(c.name) + (c.fpc ? " (fpc)" : ""));
    EXPECT_EQ(Outcome([&] { return VarAsType(c.input, c.target); }), c.expected);
  }
}

TEST(VariantConvert, NullEmptyAndBoolean) {
  // Null converts to nothing but Null, not even to Empty, while an Integer may become either.
  // Empty gives the zero value of its target: 0, "", False, or day 0 at midnight, which prints as
  // a time without a date. True is -1 as a number and "True" as text.
  RunTable({
      {"Null to Integer", Variant::Null(), varInteger,
       "EVariantTypeCastError: Could not convert variant of type (Null) into type (Integer)", false},
      {"Null to Double", Variant::Null(), varDouble,
       "EVariantTypeCastError: Could not convert variant of type (Null) into type (Double)", true},
      {"Null to String", Variant::Null(), varString,
       "EVariantTypeCastError: Could not convert variant of type (Null) into type (String)", true},
      {"Null to Boolean", Variant::Null(), varBoolean,
       "EVariantTypeCastError: Could not convert variant of type (Null) into type (Boolean)", true},
      {"Null to Empty", Variant::Null(), varEmpty,
       "EVariantTypeCastError: Could not convert variant of type (Null) into type (Empty)", true},
      {"Null to Null", Variant::Null(), varNull, "Null ", true},
      {"Integer to Empty", Variant(5), varEmpty, "Empty ", true},
      {"Integer to Null", Variant(5), varNull, "Null ", true},
      {"Empty to Integer", Variant(), varInteger, "Integer 0", true},
      {"Empty to String", Variant(), varString, "String ", true},
      {"Empty to Boolean", Variant(), varBoolean, "Boolean False", true},
      {"Empty to Date", Variant(), varDate, "Date 12:00:00 AM", true},
      {"True to Integer", Variant(true), varInteger, "Integer -1", true},
      {"True to Double", Variant(true), varDouble, "Double -1", true},
      {"True to String", Variant(true), varString, "String True", true},
      {"False to OleStr", Variant(false), varOleStr, "OleStr False", true},
      {"True to Currency", Variant(true), varCurrency, "Currency -1", false},
  });
}

// Text may hold a decimal number, a fraction or hex digits after $ or 0x, with blanks around it.
// Text that is no number and a number that does not fit raise different errors, a cast error and
// an overflow.
TEST(VariantConvert, TextToNumbers) {
  // Hex digits are taken as a bit pattern: $FFFFFFFF fills 32 bits and gives -1 as Integer, but
  // 4294967295 as Int64. Decimal text gets no such treatment, so 3000000000 overflows Integer.
  // Fractions round half to even, "2.5" to 2 and "3.5" to 4. 9223372036854775808 is one more than
  // Int64 can hold. The float target takes exponents but neither hex nor a comma, and Currency
  // keeps four decimals, so 1.23456 becomes 1.2346.
  RunTable({
      {"decimal", Variant("12"), varInteger, "Integer 12", true},
      {"plus sign", Variant("+5"), varInteger, "Integer 5", true},
      {"hex dollar", Variant("$FF"), varInteger, "Integer 255", true},
      {"hex lower case", Variant("$ff"), varInteger, "Integer 255", true},
      {"hex 0x", Variant("0x1F"), varInteger, "Integer 31", true},
      {"negative hex", Variant("-$10"), varInteger, "Integer -16", true},
      {"hex wraps at 32 bits", Variant("$FFFFFFFF"), varInteger, "Integer -1", true},
      {"hex into Int64", Variant("$FFFFFFFF"), varInt64, "Int64 4294967295", true},
      {"Int64 maximum", Variant("9223372036854775807"), varInt64, "Int64 9223372036854775807", true},
      {"spaces around", Variant(" 12 "), varInteger, "Integer 12", false},
      {"float text rounds", Variant("2.5"), varInteger, "Integer 2", false},
      {"float text rounds up", Variant("3.5"), varInteger, "Integer 4", false},
      {"too big for Integer", Variant("3000000000"), varInteger,
       "EVariantOverflowError: Overflow while converting variant of type (String) into type (Integer)", false},
      {"too big for Int64", Variant("9223372036854775808"), varInt64,
       "EVariantOverflowError: Overflow while converting variant of type (String) into type (Int64)", false},
      {"no number", Variant("abc"), varInteger,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Integer)", false},
      {"empty text", Variant(""), varInteger,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Integer)", false},
      {"wide text", Variant(u" 42"), varInteger, "Integer 42", false},
      {"float", Variant("1.5"), varDouble, "Double 1.5", true},
      {"exponent", Variant("1e3"), varDouble, "Double 1000", true},
      {"signed exponent", Variant("1.5E+3"), varDouble, "Double 1500", true},
      {"leading point", Variant(".5"), varDouble, "Double 0.5", true},
      {"leading space", Variant(" 1.5"), varDouble, "Double 1.5", true},
      {"trailing space", Variant("1.5 "), varDouble, "Double 1.5", false},
      {"no thousands separators", Variant("1,5"), varDouble,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)", false},
      {"no hex floats", Variant("$FF"), varDouble,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Double)", false},
      {"currency text", Variant("1.23456"), varCurrency, "Currency 1.2346", true},
  });
}

TEST(VariantConvert, TextToBoolean) {
  // The words count in any letter case; other text is read as a number, and anything but zero is
  // True. An empty text is an error here, whereas an Empty Variant converts to False.
  RunTable({
      {"true", Variant("true"), varBoolean, "Boolean True", true},
      {"TRUE", Variant("TRUE"), varBoolean, "Boolean True", true},
      {"False", Variant("False"), varBoolean, "Boolean False", true},
      {"zero", Variant("0"), varBoolean, "Boolean False", true},
      {"number", Variant("12"), varBoolean, "Boolean True", true},
      {"fraction", Variant("1.5"), varBoolean, "Boolean True", true},
      {"no Boolean", Variant("abc"), varBoolean,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Boolean)", false},
      {"empty", Variant(""), varBoolean,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Boolean)", false},
  });
}

// Ties go to the even neighbour, for Double and Currency alike, and a result outside the target's
// range is an error instead of a wrapped number.
TEST(VariantConvert, FloatsRoundHalfToEvenAndCheckRange) {
  // 2.5 and 1.5 both give 2, and -3.5 gives -4. 3e9 fits Int64 but not Integer, whose maximum is
  // 2147483647. NaN has no integer value and is reported as an overflow. Currency rounds in units
  // of 0.0001: 0.00025 is 2.5 units and gives 2, while the double nearest to 0.00015 lies just
  // under 1.5 units and gives 1. Boolean tests the unrounded value, so 0.4 is True although it
  // would round to 0.
  RunTable({
      {"1.5", Variant(1.5), varInteger, "Integer 2", true},
      {"2.5", Variant(2.5), varInteger, "Integer 2", true},
      {"-2.5", Variant(-2.5), varInteger, "Integer -2", true},
      {"0.5", Variant(0.5), varInteger, "Integer 0", true},
      {"-0.5", Variant(-0.5), varInteger, "Integer 0", true},
      {"-3.5", Variant(-3.5), varInteger, "Integer -4", true},
      {"3e9 to Int64", Variant(3e9), varInt64, "Int64 3000000000", true},
      {"3e9 to Integer", Variant(3e9), varInteger,
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Integer)", false},
      {"1e20 to Int64", Variant(1e20), varInt64,
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Int64)", false},
      {"NaN to Integer", Variant(std::numeric_limits<double>::quiet_NaN()), varInteger,
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Integer)", false},
      {"Currency 2.5", Variant::FromCurrency(25000), varInteger, "Integer 2", true},
      {"Currency 3.5", Variant::FromCurrency(35000), varInteger, "Integer 4", true},
      {"Currency -2.5", Variant::FromCurrency(-25000), varInteger, "Integer -2", false},
      {"0.00005 to Currency", Variant(0.00005), varCurrency, "Currency 0", true},
      {"0.00015 (just below) to Currency", Variant(0.00015), varCurrency, "Currency 0.0001", false},
      {"0.00025 to Currency", Variant(0.00025), varCurrency, "Currency 0.0002", true},
      {"1e20 to Currency", Variant(1e20), varCurrency,
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Currency)", false},
      {"1e300 to Single", Variant(1e300), varSingle,
       "EVariantOverflowError: Overflow while converting variant of type (Double) into type (Single)", false},
      {"0 to Boolean", Variant(0.0), varBoolean, "Boolean False", true},
      {"0.4 to Boolean", Variant(0.4), varBoolean, "Boolean True", true},
  });
}

TEST(VariantConvert, NarrowIntegersAreRangeChecked) {
  // Plain truncation would turn 300 into the Byte 44, -1 into 255, 70000 into the Smallint 4464
  // and the largest LongWord into the Integer -1. These rows require an error instead. The limits
  // themselves, 255, -128 and 65535, must still pass.
  RunTable({
      {"255 to Byte", Variant(255), varByte, "Byte 255", true},
      {"300 to Byte", Variant(300), varByte,
       "EVariantOverflowError: Overflow while converting variant of type (Integer) into type (Byte)", false},
      {"-1 to Byte", Variant(-1), varByte,
       "EVariantOverflowError: Overflow while converting variant of type (Integer) into type (Byte)", false},
      {"70000 to Smallint", Variant(70000), varSmallint,
       "EVariantOverflowError: Overflow while converting variant of type (Integer) into type (Smallint)", false},
      {"-1 to LongWord", Variant(-1), varLongWord,
       "EVariantOverflowError: Overflow while converting variant of type (Integer) into type (LongWord)", false},
      {"LongWord max to Integer", Variant::FromLongWord(4294967295u), varInteger,
       "EVariantOverflowError: Overflow while converting variant of type (LongWord) into type (Integer)", false},
      {"-128 to ShortInt", Variant(-128), varShortInt, "ShortInt -128", false},
      {"65535 to Word", Variant(65535), varWord, "Word 65535", false},
      {"Word to Integer", Variant::FromWord(65535), varInteger, "Integer 65535", false},
  });
}

// A Double is written with at most 15 significant digits and a Single with 10, and both switch to
// an exponent for large values. Currency is written in full, without an exponent.
TEST(VariantConvert, NumbersToText) {
  // 1/3 shows fifteen threes, and the 17-digit number is rounded to 1.23456789012346E17. A Single
  // 0.1 shows its own error in the tenth digit, and as a Double it keeps that error instead of
  // becoming 0.1 again. Currency has to be formatted from its integer: the maximum has 19 digits,
  // more than a Double holds, the minimum has no positive counterpart in Int64, and for -0.0001
  // the whole part is 0, so the minus sign cannot come from it.
  RunTable({
      {"0.1", Variant(0.1), varString, "String 0.1", true},
      {"1/3", Variant(1.0 / 3), varString, "String 0.333333333333333", true},
      {"1e20", Variant(1e20), varString, "String 1E20", true},
      {"1e15", Variant(1e15), varString, "String 1E15", true},
      {"1e-5", Variant(1e-5), varString, "String 0.00001", true},
      {"17 digits", Variant(123456789012345678.0), varString, "String 1.23456789012346E17", true},
      {"Single 0.1", Variant(0.1f), varString, "String 0.1000000015", true},
      {"Single 1e10", Variant(1e10f), varString, "String 1E10", true},
      {"Single to Double", Variant(0.1f), varDouble, "Double 0.100000001490116", true},
      {"Int64 maximum", Variant::FromInt64(std::numeric_limits<std::int64_t>::max()), varString,
       "String 9223372036854775807", true},
      {"Currency", Variant::FromCurrency(15000), varString, "String 1.5", true},
      {"small Currency", Variant::FromCurrency(-1), varString, "String -0.0001", true},
      {"large Currency", Variant::FromCurrency(10000000000000000), varString, "String 1000000000000", true},
      {"Currency maximum", Variant::FromCurrency(std::numeric_limits<std::int64_t>::max()), varString,
       "String 922337203685477.5807", false},
      {"Currency minimum", Variant::FromCurrency(std::numeric_limits<std::int64_t>::min()), varString,
       "String -922337203685477.5808", false},
      {"ShortInt", Variant::FromShortInt(-5), varOleStr, "OleStr -5", false},
  });
}

// A date is a number of days since 1899-12-30 with the time of day as its fraction. The text form
// leaves out a date part of day 0 and a time part of midnight.
TEST(VariantConvert, DatesThroughTheLocaleSettings) {
  // 2.5 is noon on the second day after the start, 1/1/1900, and 0.75 is 6 PM on day 0. The
  // fraction of a negative value still counts forward: -1.25 is day -1, 12/29/1899, plus a quarter
  // day, 6 AM. 1.0000001 is less than a second past midnight and shows no time. Text that is a
  // plain number, like "2", is taken as a day count. 1e10 lies beyond the calendar, so writing it
  // as text fails with EConvertError, not with one of the Variant errors.
  RunTable({
      {"date and time", Variant(2.5), varDate, "Date 1/1/1900 12:00:00 PM", true},
      {"time only", Variant(0.75), varDate, "Date 6:00:00 PM", true},
      {"date only", Variant(45000), varDate, "Date 3/15/2023", true},
      {"before 1899-12-30", Variant(-1.25), varDate, "Date 12/29/1899 6:00:00 AM", true},
      {"time below a millisecond", Variant(1.0000001), varDate, "Date 12/31/1899", true},
      {"text", Variant("3/15/2023 6:30 PM"), varDate, "Date 3/15/2023 6:30:00 PM", false},
      {"not a date", Variant("abc"), varDate,
       "EVariantTypeCastError: Could not convert variant of type (String) into type (Date)", false},
      {"date to Double", Variant::FromDate(45000.5), varDouble, "Double 45000.5", false},
      {"number text", Variant("2"), varDate, "Date 1/1/1900", false},
      {"out of range", Variant::FromDate(1e10), varString,
       "EConvertError: 10000000000 is not a valid date/time value.", false},
  });
}

TEST(VariantConvert, KindsWithoutConversion) {
  const Variant array = Variant::ArrayOf({Variant(1)});
  // Three kinds of refusal. Two single values without a conversion between them give a cast error
  // that names both kinds. An array on one side only gives a cast error without names. A target
  // number that is not accepted as a kind gives EVariantBadVarTypeError, and that includes 14,
  // although VarTypeName has a name for it.
  RunTable({
      {"ShortInt to Dispatch", Variant::FromShortInt(5), varDispatch,
       "EVariantTypeCastError: Could not convert variant of type (ShortInt) into type (Dispatch)", true},
      {"array to String", array, varString, "EVariantTypeCastError: Invalid variant type conversion", false},
      {"scalar to array", Variant(1), varArray | varInteger,
       "EVariantTypeCastError: Invalid variant type conversion", false},
      {"kind 14", Variant(1), 14, "EVariantBadVarTypeError: Invalid variant type", false},
      {"kind 0x48", Variant(1), varStrArg, "EVariantBadVarTypeError: Invalid variant type", false},
      {"Error to Integer", Variant::FromError(5), varInteger,
       "EVariantTypeCastError: Could not convert variant of type (Error) into type (Integer)", false},
  });
}

// The To functions return plain C++ values but must follow the same rules as the tables above: hex
// text, ties to even, and True in any letter case.
TEST(VariantConvert, ToFunctionsAgreeWithChangeType) {
  test::EnglishSettings english;
  EXPECT_EQ(Variant("$10").ToInteger(), 16);
  EXPECT_EQ(Variant(2.5).ToInt64(), 2);
  EXPECT_DOUBLE_EQ(Variant("0.25").ToDouble(), 0.25);
  EXPECT_TRUE(Variant("TRUE").ToBoolean());
  // ToCurrency returns the scaled integer in ten-thousandths, so 1.5 comes back as 15000.
  EXPECT_EQ(Variant(1.5).ToCurrency(), 15000);
  EXPECT_DOUBLE_EQ(Variant("3/15/2023").ToDate(), 45000.0);
  EXPECT_EQ(Variant(u"Gr\u00fc\u00dfe").ToString(), "Gr\xc3\xbc\xc3\x9f" "e");
  EXPECT_EQ(Variant("Gr\xc3\xbc\xc3\x9f" "e").ToOleStr(), u"Gr\u00fc\u00dfe");
  // Empty stands for a null interface pointer, while a number has no interface form and throws.
  EXPECT_EQ(Variant().ToDispatch(), nullptr);
  EXPECT_THROW(Variant(1).ToDispatch(), EVariantTypeCastError);
  // VarToStr gives "" for Null where ToString throws. Describe relies on this to print a Null
  // value as "Null ".
  EXPECT_EQ(VarToStr(Variant::Null()), "");
  EXPECT_THROW(Variant::Null().ToString(), EVariantTypeCastError);
  EXPECT_THROW(Variant::Null().ToInteger(), EVariantError);  // scripts may catch the base class
}

TEST(VariantConvert, ChangeTypeConvertsArrayElements) {
  // The elements start as different kinds, a text and a Double, and each is converted by the usual
  // rules: "1" to 1 and 2.5 to the even 2. A change of kind from array to array thus works element
  // by element, unlike one between an array and a single value.
  Variant v = Variant::ArrayOf({Variant("1"), Variant(2.5)});
  v.ChangeType(varArray | varInteger);
  EXPECT_EQ(v.Type(), varArray | varInteger);
  EXPECT_EQ(Describe(v.GetElement({0})), "Integer 1");
  EXPECT_EQ(Describe(v.GetElement({1})), "Integer 2");
}

TEST(VariantConvert, TypeNames) {
  // A kind has a name even if no conversion accepts it, so that error messages can show it. A
  // number without a name prints as four hex digits, 99 as "$0063". The array and reference flags
  // become a prefix before the name of the base kind.
  const std::pair<VarType, const char*> table[] = {
      {varEmpty, "Empty"},       {varNull, "Null"},         {varSmallint, "Smallint"},
      {varInteger, "Integer"},   {varSingle, "Single"},     {varDouble, "Double"},
      {varCurrency, "Currency"}, {varDate, "Date"},         {varOleStr, "OleStr"},
      {varDispatch, "Dispatch"}, {varError, "Error"},       {varBoolean, "Boolean"},
      {varVariant, "Variant"},   {varUnknown, "Unknown"},   {14, "Decimal"},
      {varShortInt, "ShortInt"}, {varByte, "Byte"},         {varWord, "Word"},
      {varLongWord, "LongWord"}, {varInt64, "Int64"},       {varString, "String"},
      {varAny, "Any"},           {99, "$0063"},             {varArray | varInteger, "Array of Integer"},
      {varByRef | varInteger, "Ref to Integer"},
  };
  for (const auto& [type, name] : table) EXPECT_EQ(VarTypeName(type), name) << type;
}

}  // namespace
}  // namespace kx
