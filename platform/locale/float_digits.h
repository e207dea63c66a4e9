// A float as decimal digits, rounded the way the platform's formatting
// rounds: the value is first written with 17 significant digits, and those
// digits are then rounded half away from zero at the requested place. So
// 1.005 (really 1.00499999999999989...) keeps "1.00" at two decimals, and
// 0.125 becomes "0.13".
#pragma once

#include <string>

namespace kx {

struct FloatDigits {
  bool negative = false;
  // Significant digits without trailing zeros; empty when the value rounds
  // to nothing at the requested place.
  std::string digits;
  // How many digits stand before the decimal point (negative: zeros
  // between the point and the first digit). 0 for the value 0.
  int exponent = 0;
  bool special = false;  // infinite or not a number: no digits at all
};

// At most `precision` significant digits and at most `decimals` digits
// after the decimal point, whichever is fewer (precision is capped at 18).
// A non-zero value that rounds away keeps its sign and exponent, as the
// platform's pictures show "-0.00" for -0.001.
FloatDigits ToFloatDigits(double value, int precision, int decimals);
// As ToFloatDigits, but from the value's exact digits (not 17 of them) and
// up to 40 significant digits: the fixed forms of Format.
FloatDigits ToExactDigits(double value, int decimals);

}  // namespace kx
