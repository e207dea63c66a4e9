// Floats in the fixed forms of the platform's float-to-text conversion, as
// Format's e, f, g, n and m directives show them.
#pragma once

#include <string>

#include "platform/locale/format_settings.h"

namespace kx::fmt {

// "-d.ddddE+ddd": `precision` significant digits in all (2 to 17), an
// exponent of at least three digits with its sign.
std::string ExponentText(double value, int precision, const FormatSettings& settings);
// Fixed notation with `decimals` (at most 18) digits after the separator,
// rounded half away from zero on the value's exact digits; with
// `thousands` the integer part is grouped by the thousands separator. A
// value that rounds to zero shows no sign.
std::string FixedText(double value, int decimals, bool thousands, const FormatSettings& settings);
// As FixedText with thousands, placed by CurrencyFormat / NegCurrFormat.
std::string CurrencyText(double value, int decimals, const FormatSettings& settings);

}  // namespace kx::fmt
