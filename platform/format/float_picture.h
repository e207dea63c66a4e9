// Numeric pictures: FormatFloat's language.
//
//   picture  -> section [';' section [';' section]]   positive; negative; zero
//   0        a digit, shown even when it is a leading or trailing zero
//   #        a digit, left out when it is a leading or trailing zero
//   .        the decimal separator (the first one counts)
//   ,        thousands separators in the integer part
//   E+ E- e+ e-  scientific notation; the zeros after the sign give the
//            exponent's least number of digits (up to 4); "+" shows the
//            sign of positive exponents too
//   "x" 'x'  literal text; any other character stands for itself
//
// The negative section shows the number without its sign; the zero
// section is chosen only for a value that is exactly 0. An empty section
// falls back to the first one, an empty picture (and a value of 18 or more
// integer digits in a picture without exponent) to the general format of
// 15 digits. Digits are rounded as in float_digits.h.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"

namespace kx {

std::string FormatFloat(std::string_view picture, double value, const FormatSettings& settings);

}  // namespace kx
