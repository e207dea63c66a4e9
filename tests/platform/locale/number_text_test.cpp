// Numbers to text and back. The `fpc` column marks texts that Free Pascal
// 3.2.2's FloatToStr gives identically.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/locale/number_text.h"

namespace kx {
namespace {

// Checks how numbers become text and how text becomes numbers, using tables of literal inputs and
// results. FloatToStr and VariantFloatToStr are tested side by side because they switch to
// exponents at different sizes and write the exponent differently. Parsers report failure through
// their bool result, and the stored value is compared only in rows that should succeed. Separators
// come from a local FormatSettings, so the tests do not affect one another.
TEST(NumberText, FloatToStrGeneralFormat) {
  struct Case {
    double value;
    const char* expected;
    bool fpc;
  };
  // At most 15 significant digits are kept, which is why 0.1 + 0.2 prints as 0.3 and
  // 1234567890123456 is rounded to 1.23456789012346E15. The neighbouring rows fix where plain
  // notation ends: 999999999999999 and 0.00001 are still plain, 1E15 and 1E-6 are not. Negative
  // zero loses its sign.
  const Case table[] = {
      {0.1, "0.1", true},
      {1.0 / 3, "0.333333333333333", true},
      {1e20, "1E20", true},
      {1e15, "1E15", true},
      {999999999999999.0, "999999999999999", true},
      {123456789012345.0, "123456789012345", true},
      {1234567890123456.0, "1.23456789012346E15", true},
      {1e-5, "0.00001", true},
      {1e-6, "1E-6", true},
      {0.0001234, "0.0001234", true},
      {2.5e-10, "2.5E-10", true},
      {1.23456789012345678, "1.23456789012346", true},
      {0.1 + 0.2, "0.3", true},
      {1e100, "1E100", true},
      {5e-324, "4.94065645841247E-324", true},
      {-1.5, "-1.5", true},
      {100, "100", true},
      {0, "0", true},
      {-0.0, "0", true},
      {std::numeric_limits<double>::infinity(), "+Inf", true},
      {-std::numeric_limits<double>::infinity(), "-Inf", true},
      {std::numeric_limits<double>::quiet_NaN(), "Nan", true},
  };
  const FormatSettings english = FormatSettings::English();
  for (const Case& c : table) {
    EXPECT_EQ(FloatToStr(c.value, english), c.expected) << c.expected << (c.fpc ? " (fpc)" : "");
  }
  FormatSettings comma = english;
  comma.DecimalSeparator = ',';
  // The separator applies to the mantissa of an exponent form as well as to plain notation.
  EXPECT_EQ(FloatToStr(-2.5e-10, comma), "-2,5E-10");
  EXPECT_EQ(FloatToStr(0.001, comma), "0,001");
}

// The automation layer's text of a Double, next to the Pascal library's.
TEST(NumberText, VariantFloatToStrIsTheSystemsForm) {
  struct Case {
    double value;
    const char* expected;
  };
  // Here the exponent carries a sign and at least two digits, as in 1E-07. Small values stay plain
  // one decade longer than in FloatToStr: 0.000001 is written out, 1e-7 is not.
  const Case table[] = {
      {1e21, "1E+21"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {0.000001, "0.000001"},
      {1e-7, "1E-07"},
      {-2.5e-10, "-2.5E-10"},
      {1e100, "1E+100"},
      {0.1 + 0.2, "0.3"},
      {-1.5, "-1.5"},
      {0, "0"},
  };
  const FormatSettings english = FormatSettings::English();
  for (const Case& c : table) EXPECT_EQ(VariantFloatToStr(c.value, english), c.expected) << c.expected;
  EXPECT_EQ(FloatToStr(1e21, english), "1E21") << "the Pascal library's form stays";
  FormatSettings comma = english;
  comma.DecimalSeparator = ',';
  EXPECT_EQ(VariantFloatToStr(1.5e300, comma), "1,5E+300");
  // The last argument limits the significant digits. Widened to double, 0.1f is about
  // 0.10000000149, so seven digits give "0.1" where fifteen would expose the single's error.
  EXPECT_EQ(VariantFloatToStr(static_cast<double>(0.1f), english, 7), "0.1");
}

TEST(NumberText, SingleAndCurrency) {
  const FormatSettings english = FormatSettings::English();
  // Singles are shown with up to ten significant digits, enough to reveal their rounding error.
  // 1e-5f is stored slightly below 0.00001, so it falls under the limit for plain notation and
  // prints as 9.999999747E-6.
  const std::pair<float, const char*> singles[] = {  // all confirmed by fpc
      {0.1f, "0.1000000015"}, {1.0f / 3, "0.3333333433"}, {1.5f, "1.5"}, {16777216.0f, "16777216"},
      {1e10f, "1E10"},        {123456.789f, "123456.7891"}, {1e-5f, "9.999999747E-6"}, {3.4e38f, "3.399999952E38"},
  };
  for (const auto& [value, expected] : singles) EXPECT_EQ(SingleToStr(value, english), expected);
  // Currency is an integer count of ten-thousandths: 15000 is 1.5, with trailing zeros dropped.
  // The smallest int64 has no positive counterpart, so code that negates the value before
  // splitting off its digits would overflow on that row.
  const std::pair<std::int64_t, const char*> currencies[] = {
      {12345678, "1234.5678"}, {15000, "1.5"}, {-1, "-0.0001"}, {0, "0"}, {-50000, "-5"},
      {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
  };
  for (const auto& [scaled, expected] : currencies) EXPECT_EQ(CurrToStr(scaled, english), expected);
}

TEST(NumberText, ReadingIntegers) {
  struct Case {
    const char* text;
    // The two widths are judged separately because hexadecimal may fill the whole unsigned range
    // and wrap: $FFFFFFFF is -1 in 32 bits but 4294967295 in 64. Decimal text must fit the signed
    // range, so 2147483648 fails in 32 bits.
    bool ok32, ok64;
    std::int64_t value32, value64;
  };
  const Case table[] = {
      {"12", true, true, 12, 12},
      {" -12 ", true, true, -12, -12},
      {"+5", true, true, 5, 5},
      {"$FF", true, true, 255, 255},
      {"0x1f", true, true, 31, 31},
      {"-$10", true, true, -16, -16},
      {"$FFFFFFFF", true, true, -1, 4294967295},
      {"$100000000", false, true, 0, 4294967296},
      {"2147483647", true, true, 2147483647, 2147483647},
      {"2147483648", false, true, 0, 2147483648},
      {"-2147483648", true, true, -2147483648LL, -2147483648LL},
      {"9223372036854775807", false, true, 0, 9223372036854775807LL},
      {"-9223372036854775808", false, true, 0, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", false, false, 0, 0},
      {"$FFFFFFFFFFFFFFFF", false, true, 0, -1},
      {"", false, false, 0, 0},
      {"-", false, false, 0, 0},
      {"$", false, false, 0, 0},
      {"1.5", false, false, 0, 0},
      {"12a", false, false, 0, 0},
      {"1 2", false, false, 0, 0},
      {"--1", false, false, 0, 0},
      {"$-1", false, false, 0, 0},
  };
  for (const Case& c : table) {
    std::int32_t v32 = 0;
    std::int64_t v64 = 0;
    EXPECT_EQ(TryStrToInt(c.text, v32), c.ok32) << c.text;
    EXPECT_EQ(TryStrToInt64(c.text, v64), c.ok64) << c.text;
    // In rows that must fail, the expected value is only a filler and is not compared.
    if (c.ok32) {
      EXPECT_EQ(v32, c.value32) << c.text;
    }
    if (c.ok64) {
      EXPECT_EQ(v64, c.value64) << c.text;
    }
  }
}

TEST(NumberText, ReadingFloats) {
  struct Case {
    const char* text;
    char separator;
    bool ok;
    double value;
  };
  // Digits on one side of the separator are enough ("-.5", "5."), but a lone "." is not. An
  // exponent needs digits both before and after it, and 1e999 is refused instead of becoming
  // infinity.
  const Case table[] = {
      {"1.5", '.', true, 1.5},      {" 1.5 ", '.', true, 1.5},   {"-.5", '.', true, -0.5},
      {"5.", '.', true, 5.0},       {"1e3", '.', true, 1000},    {"1.5E+3", '.', true, 1500},
      {"2E-2", '.', true, 0.02},    {"1,5", ',', true, 1.5},     {"1.5", ',', false, 0},
      {"1,5", '.', false, 0},       {"1e", '.', false, 0},       {"e3", '.', false, 0},
      {".", '.', false, 0},         {"", '.', false, 0},         {"$FF", '.', false, 0},
      {"1.2.3", '.', false, 0},     {"1e999", '.', false, 0},    {"INF", '.', false, 0},
      {"1 000", '.', false, 0},
  };
  FormatSettings settings = FormatSettings::English();
  for (const Case& c : table) {
    // The settings object is reused for all rows, so the separator has to be set on each pass.
    settings.DecimalSeparator = c.separator;
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value, settings), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(NumberText, RoundHalfEven) {
  // Ties go to the even neighbour: 2.5 gives 2, where std::round would give 3. For -0.5 a result
  // of -0.0 would pass too, since it compares equal to 0.
  const std::pair<double, double> table[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-3.7, -4},
  };
  for (const auto& [in, out] : table) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

}  // namespace
}  // namespace kx
