/*
 * Turns a double into exponent, fixed or currency text. Each form clamps its digit count, gets
 * rounded digits, and leaves special values to the general conversion. The fixed and currency
 * forms share Unsigned, which builds the text without a sign; FixedText then puts a minus in
 * front, while CurrencyText lets a layout pattern place the sign.
 */
#include "platform/format/float_text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/locale/float_digits.h"
#include "platform/locale/number_text.h"

namespace kx::fmt {

namespace {

constexpr int kMaxDigits = 17;
// The platform's fixed forms show at most 18 decimals.
constexpr int kMaxDecimals = 18;

std::string Special(double value, const FormatSettings& settings) {
  return FloatToStr(value, settings, 15);
}

std::string Grouped(const std::string& integer, bool thousands, char separator) {
  if (!thousands || separator == '\0') return integer;
  std::string out;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    out += integer[i];
    // The separator depends on how many digits follow: "1234567" gets one after the 1, with six to
    // come, and one after the 4, with three.
    const std::size_t left = integer.size() - i - 1;
    if (left > 0 && left % 3 == 0) out += separator;
  }
  return out;
}

// The unsigned fixed text of `d` with `decimals` digits after the point.
std::string Unsigned(const FloatDigits& d, int decimals, bool thousands, const FormatSettings& s) {
  std::string integer = "0", fraction;
  // The digits are read as 0.digits times 10^exponent, so "12345" with exponent 4 splits into
  // "1234" and "5". From exponent 0 down the integer part stays "0" and the fraction gets
  // -exponent zeros in front.
  if (d.exponent > 0) {
    integer = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.exponent));
    integer.append(static_cast<std::size_t>(d.exponent) - integer.size(), '0');
    if (d.digits.size() > integer.size()) fraction = d.digits.substr(integer.size());
  } else {
    fraction.assign(static_cast<std::size_t>(-d.exponent), '0');
    fraction += d.digits;
  }
  // Missing decimals are filled with zeros: "5" with two decimals becomes "50".
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  std::string out = Grouped(integer, thousands, s.ThousandSeparator);
  if (decimals > 0) out += s.DecimalSeparator + fraction;
  return out;
}

// Where the amount and the currency string go, by NegCurrFormat 0..15.
constexpr const char* kNegativeCurrency[] = {
    "($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)",
};
constexpr const char* kPositiveCurrency[] = {"$1", "1$", "$ 1", "1 $"};

// Only the layout is scanned, so a '$' or '1' within the inserted strings is left alone. "(1 $)"
// with "2.50" and "EUR" gives "(2.50 EUR)".
std::string Place(const char* layout, const std::string& amount, const std::string& currency) {
  std::string out;
  for (const char* p = layout; *p; ++p) {
    if (*p == '$') out += currency;
    else if (*p == '1') out += amount;
    else out += *p;
  }
  return out;
}

}  // namespace

std::string ExponentText(double value, int precision, const FormatSettings& settings) {
  // The lower bound of 2 leaves at least one digit to follow the separator.
  precision = std::clamp(precision, 2, kMaxDigits);
  const FloatDigits d = ToFloatDigits(value, precision, 9999);
  if (d.special) return Special(value, settings);
  std::string digits = d.digits;
  digits.resize(static_cast<std::size_t>(precision), '0');
  std::string out = d.negative ? "-" : "";
  out += digits[0];
  out += settings.DecimalSeparator;
  out.append(digits, 1);
  // One digit stands before the separator, so the exponent is one less than that of the 0.digits
  // form: 1234.5 has 4 and shows E+003. Zero has no digits and shows E+000.
  const int exponent = d.digits.empty() ? 0 : d.exponent - 1;
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 3) e.insert(0, 3 - e.size(), '0');
  out += exponent < 0 ? "E-" : "E+";
  return out + e;
}

std::string FixedText(double value, int decimals, bool thousands, const FormatSettings& settings) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const FloatDigits d = ToExactDigits(value, decimals);
  if (d.special) return Special(value, settings);
  const std::string text = Unsigned(d, decimals, thousands, settings);
  // No digits are left when the value rounds to zero: -0.004 with two decimals gives "0.00".
  return d.negative && !d.digits.empty() ? "-" + text : text;
}

std::string CurrencyText(double value, int decimals, const FormatSettings& settings) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  const FloatDigits d = ToExactDigits(value, decimals);
  if (d.special) return Special(value, settings);
  const std::string amount = Unsigned(d, decimals, true, settings);
  // A negative amount that rounds to zero takes the positive layout. The clamps keep both settings
  // inside their tables.
  if (d.negative && !d.digits.empty())
    return Place(kNegativeCurrency[std::clamp(settings.NegCurrFormat, 0, 15)], amount, settings.CurrencyString);
  return Place(kPositiveCurrency[std::clamp(settings.CurrencyFormat, 0, 3)], amount, settings.CurrencyString);
}

}  // namespace kx::fmt
