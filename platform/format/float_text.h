// Floats in the fixed forms of the platform's float-to-text conversion, as
// Format's e, f, g, n and m directives show them.
#pragma once

#include <string>

#include "platform/locale/format_settings.h"

namespace kx::fmt {

// "-d.ddddE+ddd": `precision` significant digits in all (2 to 17), an
// exponent of at least three digits with its sign.
std::string ExponentText(double value, int precision, const FormatSettings& settings);
// The shorter form with `precision` significant digits (1 to 18): fixed
// while the value has at most `precision` integer digits and no more than
// four zeros after the point before its first digit, else "d.dddE[-]x";
// trailing zeros dropped.
std::string GeneralText(double value, int precision, const FormatSettings& settings);
// Fixed notation with `decimals` digits after the separator; with
// `thousands` the integer part is grouped by the thousands separator.
std::string FixedText(double value, int decimals, bool thousands, const FormatSettings& settings);
// Fixed notation with thousands in CurrencyFormat / NegCurrFormat.
std::string CurrencyText(double value, int decimals, const FormatSettings& settings);

}  // namespace kx::fmt
