// Conversions between numbers and text, and the validity tests that share
// their syntax.
#include <gtest/gtest.h>

#include "platform/locale/format_settings.h"
#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx::testing {
namespace {

// One table row: a script expression and the text Show must return for it. A raised exception also
// comes back as text, in the form "Class: message", so failures sit in the same tables as results.
struct Case {
  const char* expression;
  const char* shown;
};

TEST(StdlibConv, NumbersToText) {
  // FloatToStr keeps 15 significant digits, so 1 / 3 ends after fifteen 3s, and 10 to the 15th
  // already switches to exponent form.
  const Case cases[] = {
      {"IntToStr(42)", "42"},
      {"IntToStr(-7)", "-7"},
      {"IntToStr(StrToInt64('9000000000'))", "9000000000"},
      {"FloatToStr(0.1)", "0.1"},
      {"FloatToStr(1 / 3)", "0.333333333333333"},
      {"FloatToStr(1000000000000000.0)", "1E15"},
      {"FloatToStr(5)", "5"},
      {"VarToStr(Null)", ""},
      {"VarToStr(True)", "True"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
}

TEST(StdlibConv, TextToIntegers) {
  // Leading spaces are skipped, but a leading tab or a trailing space is an error. The sign comes
  // before the hex prefix, so '-$10' is -16, and a prefix without digits fails. 2147483647 is the
  // largest 32-bit value; one more fails in StrToInt yet passes in StrToInt64.
  const Case cases[] = {
      {"StrToInt('123')", "123"},
      {"StrToInt('  -45')", "-45"},
      {"StrToInt('+7')", "7"},
      {"StrToInt('$1F')", "31"},
      {"StrToInt('x1F')", "31"},
      {"StrToInt('X1f')", "31"},
      {"StrToInt('0x10')", "16"},
      {"StrToInt('0X10')", "16"},
      {"StrToInt('-$10')", "-16"},
      {"StrToInt('2147483647')", "2147483647"},
      {"VarType(StrToInt('1')) = varInteger", "True"},
      {"StrToInt64('2147483648')", "2147483648"},
      {"VarType(StrToInt64('1')) = varInt64", "True"},
      {"StrToInt('2147483648')", "EConvertError: '2147483648' is not a valid integer value"},
      {"StrToInt('12a')", "EConvertError: '12a' is not a valid integer value"},
      {"StrToInt('')", "EConvertError: '' is not a valid integer value"},
      {"StrToInt('12 ')", "EConvertError: '12 ' is not a valid integer value"},
      {"StrToInt(#9'12')", "EConvertError: '\t12' is not a valid integer value"},
      {"StrToInt('- 1')", "EConvertError: '- 1' is not a valid integer value"},
      {"StrToInt('$')", "EConvertError: '$' is not a valid integer value"},
      {"StrToInt64('99999999999999999999')",
       "EConvertError: '99999999999999999999' is not a valid integer value"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
}

TEST(StdlibConv, ValidityTestsNeverRaise) {
  // Dates in the English order, whatever the test machine's locale.
  FormatSettings saved = DefaultFormatSettings();
  // The settings are shared and changed in place, so the saved copy has to go back before the test
  // ends. EXPECT_EQ lets the loop continue after a mismatch, so the restore is still reached; an
  // ASSERT would return early and skip it.
  DefaultFormatSettings() = FormatSettings::English();
  // Month comes first: 13/31 has no such month, and 2021 has no February 29.
  const Case cases[] = {
      {"ValidInt('12')", "True"},
      {"ValidInt('12a')", "False"},
      {"ValidInt('')", "False"},
      {"ValidInt('2147483648')", "False"},
      {"ValidFloat('1.5')", "True"},
      {"ValidFloat('1.5.1')", "False"},
      {"ValidFloat('')", "False"},
      {"ValidDate('12/31/2020')", "True"},
      {"ValidDate('13/31/2020')", "False"},
      {"ValidDate('2/29/2021')", "False"},
      {"ValidDate('')", "False"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
  DefaultFormatSettings() = saved;
}

TEST(StdlibConv, IntegerArgumentsRoundHalfToEven) {
  // The second argument supplies the value of v. Rounding halves upward would give 3 here, while
  // 3.5 below rules out truncation.
  EXPECT_EQ(Show("IntToStr(v)", "2.5"), "2");
  EXPECT_EQ(Show("IntToStr(v)", "3.5"), "4");
  // Text that is no number fails in the conversion of the argument, so the error is a variant cast
  // error and not EConvertError.
  EXPECT_EQ(Show("IntToStr(v)", "'12x'"),
            "EVariantTypeCastError: Could not convert variant of type (String) into type (Int64)");
}

}  // namespace
}  // namespace kx::testing
