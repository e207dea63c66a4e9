/*
 * Formats numbers by working on decimal digits instead of the binary value. A number's magnitude
 * becomes its shortest round-trip digits, RoundToSignificant cuts or pads them, and FixedText or
 * ExponentialText lays them out, with the sign added last. The Native functions convert the script
 * arguments and push the resulting text.
 */
#include "platform/scriptcontrol/jscript_layer/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/format/float_picture.h"
#include "platform/locale/format_settings.h"
#include "platform/text/codepage.h"

namespace kx::jscript {

namespace {

// A positive number as significant digits and the power of ten of the
// first one: 123.4 is {"1234", 2}.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Takes apart the scientific form: 123.4 is written "1.234e+02", which gives the digits "1234" and
// the exponent 2.
Digits ShortestDigits(double positive) {
  char buffer[64];
  const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, positive, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(end.ptr - buffer));
  const std::size_t e = text.find('e');
  Digits out;
  for (const char c : text.substr(0, e)) {
    if (c != '.') out.digits.push_back(c);
  }
  out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return out;
}

// Keeps `count` significant digits, rounding half away from zero and
// padding with zeros. A count of 0 keeps the rounding of the first digit
// only: 0.6 to no digits is 1, one place up.
void RoundToSignificant(Digits& d, int count) {
  if (count < 0) {
    // The rounding place lies above the first digit's neighbour, so the result is zero: 0.001 with
    // one decimal asks for -1 digits.
    d = {"0", d.exponent - count};
    return;
  }
  const std::size_t keep = static_cast<std::size_t>(count);
  if (d.digits.size() <= keep) {
    d.digits.append(keep - d.digits.size(), '0');
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!up) {
    // The digits are never left empty, as ExponentialText reads the first one.
    if (d.digits.empty()) d = {"0", d.exponent};
    return;
  }
  // Carries through trailing nines. 9.96 to two digits: "99" becomes "00", a leading 1 makes
  // "100", the cut leaves "10" and the exponent rises to 1, giving 10.
  std::size_t i = keep;
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.resize(keep == 0 ? 1 : keep);
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
}

// Digits in fixed notation with `fraction` digits after the point.
std::string FixedText(const Digits& d, int fraction) {
  std::string whole;
  std::string part;
  const auto digitAt = [&d](int power) {
    // Places without a stored digit read as '0'. For 0.05 the exponent is -2, so power -1 gives
    // index -1 and a zero, and power -2 gives index 0 and the 5.
    const int index = d.exponent - power;
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
  };
  for (int power = std::max(d.exponent, 0); power >= 0; --power) whole.push_back(digitAt(power));
  for (int power = -1; power >= -fraction; --power) part.push_back(digitAt(power));
  return part.empty() ? whole : whole + "." + part;
}

std::string ExponentialText(const Digits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  text += d.exponent < 0 ? "e-" : "e+";
  return text + std::to_string(std::abs(d.exponent));
}

std::string Signed(bool negative, std::string text) { return negative ? "-" + text : text; }

void PushText(duk_context* ctx, const std::string& text) { duk_push_lstring(ctx, text.data(), text.size()); }

}  // namespace

std::string NumberToFixed(double value, int fractionDigits) {
  if (value == 0) return FixedText({"0", 0}, fractionDigits);
  Digits d = ShortestDigits(std::fabs(value));
  // Digits before the point plus the decimals: 123.45 with one decimal keeps 2 + 1 + 1 = 4 digits,
  // "1235", hence "123.5".
  RoundToSignificant(d, d.exponent + 1 + fractionDigits);
  // The sign comes from the value before rounding, so -0.4 with no decimals gives "-0".
  return Signed(value < 0, FixedText(d, fractionDigits));
}

std::string NumberToExponential(double value, int fractionDigits) {
  Digits d = value == 0 ? Digits{"0", 0} : ShortestDigits(std::fabs(value));
  if (fractionDigits >= 0) RoundToSignificant(d, fractionDigits + 1);
  return Signed(value < 0, ExponentialText(d));
}

std::string NumberToPrecision(double value, int precision) {
  Digits d = value == 0 ? Digits{"0", 0} : ShortestDigits(std::fabs(value));
  RoundToSignificant(d, precision);
  // Tested after rounding, which can raise the exponent: 999.6 to three digits becomes "100" with
  // exponent 3, and so "1.00e+3".
  if (d.exponent < -6 || d.exponent >= precision) return Signed(value < 0, ExponentialText(d));
  return Signed(value < 0, FixedText(d, precision - 1 - d.exponent));
}

duk_ret_t NativeNumberToFixed(duk_context* ctx) {
  PushText(ctx, NumberToFixed(duk_to_number(ctx, 0), duk_to_int(ctx, 1)));
  return 1;
}

duk_ret_t NativeNumberToExponential(duk_context* ctx) {
  PushText(ctx, NumberToExponential(duk_to_number(ctx, 0), duk_to_int(ctx, 1)));
  return 1;
}

duk_ret_t NativeNumberToPrecision(duk_context* ctx) {
  PushText(ctx, NumberToPrecision(duk_to_number(ctx, 0), duk_to_int(ctx, 1)));
  return 1;
}

duk_ret_t NativeNumberLocaleText(duk_context* ctx) {
  const double value = duk_to_number(ctx, 0);
  if (!std::isfinite(value)) {
    // Converts in place; the helper is registered with one argument, so index 0 is also the top
    // that is returned.
    duk_to_string(ctx, 0);
    return 1;
  }
  PushText(ctx, WideToUtf8(AnsiToWide(FormatFloat("#,##0.00", value, DefaultFormatSettings()))));
  return 1;
}

}  // namespace kx::jscript
