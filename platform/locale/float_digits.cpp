/*
 * Turns a double into decimal digits plus an exponent. Both public functions share one worker:
 * std::to_chars writes the value in scientific form, its digits and exponent are picked apart, and
 * the digits are rounded as text before trailing zeros are dropped.
 */
#include "platform/locale/float_digits.h"

#include <charconv>
#include <cmath>

namespace kx {

namespace {
constexpr int kWrittenDigits = 17;
constexpr int kMaxPrecision = 18;

// Rounds `digits` to `keep` digits, half away from zero; a carry out of
// the first digit adds one to the exponent.
void RoundDigits(FloatDigits& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (!up) return;
  // With keep 0 the loop is skipped and the carry makes a new first digit: 0.006 at two decimals
  // starts with digit 6 and exponent -2, and becomes "1" with exponent -1, which is 0.01.
  int i = keep - 1;
  while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
    d.digits.pop_back();
    --i;
  }
  if (i < 0) {
    d.digits = "1";
    ++d.exponent;
  } else {
    ++d.digits[static_cast<std::size_t>(i)];
  }
}
}  // namespace

namespace {

FloatDigits Digits(double value, int written, int precision, int decimals) {
  FloatDigits d;
  if (!std::isfinite(value)) {
    d.special = true;
    d.negative = std::signbit(value) && !std::isnan(value);
    return d;
  }
  if (value == 0) return d;
  d.negative = value < 0;
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                 written - 1);
  const char* p = buf;
  d.digits.reserve(static_cast<std::size_t>(written));
  for (; p < end.ptr && *p != 'e'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  int exponent = 0;
  // from_chars takes a minus sign but no plus, so the plus of "e+00" is stepped over.
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end.ptr, exponent);
  d.exponent = exponent + 1;
  const long keep = static_cast<long>(decimals) + d.exponent;
  RoundDigits(d, keep < precision ? static_cast<int>(keep) : precision);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

FloatDigits ToFloatDigits(double value, int precision, int decimals) {
  return Digits(value, kWrittenDigits, precision > kMaxPrecision ? kMaxPrecision : precision, decimals);
}

FloatDigits ToExactDigits(double value, int decimals) {
  constexpr int kExactDigits = 40;
  return Digits(value, kExactDigits, kExactDigits, decimals);
}

}  // namespace kx
