// Numbers to text and back, with the platform's rules and the decimal
// separator of the locale settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"

namespace kx {

// General format with `precision` significant digits (15 for doubles):
// fixed notation while the decimal exponent is between -5 and
// precision - 1, otherwise "d.dddE[-]x"; trailing zeros dropped; "Nan",
// "+Inf", "-Inf" for the special values.
//   0.1 -> "0.1"   1/3 -> "0.333333333333333"   1e15 -> "1E15"
//   1e-5 -> "0.00001"   1e-6 -> "1E-6"
std::string FloatToStr(double value, const FormatSettings& settings, int precision = 15);
std::string FloatToStr(double value);
// The system's Variant conversion of a Double to text, what an automation
// call receives when it asks for a Double as a string: `precision`
// significant digits (15; 7 for a Single), fixed notation while the decimal
// exponent lies between -6 and precision - 1, otherwise "d.dddE+xx" with a
// sign and at least two exponent digits; special values as FloatToStr.
//   1e21 -> "1E+21"   1e-7 -> "1E-07"   0.000001 -> "0.000001"   1e14 -> "100000000000000"
// FloatToStr is the Pascal library's conversion ("1E21"); this one is the
// automation layer's.
std::string VariantFloatToStr(double value, const FormatSettings& settings, int precision = 15);
// A Single keeps 10 significant digits: 0.1f -> "0.1000000015".
std::string SingleToStr(float value, const FormatSettings& settings);

// Currency (scaled by 10000) exactly, with up to four decimals:
// 15000 -> "1.5", -1 -> "-0.0001".
std::string CurrToStr(std::int64_t scaled, const FormatSettings& settings);

// Integers: optional spaces around, an optional sign, then decimal digits
// or hexadecimal after "$" or "0x". Fails on anything else and on values
// outside the 64-bit range (hexadecimal may use all 64 bits).
bool TryStrToInt64(std::string_view text, std::int64_t& out);
// As TryStrToInt64 for the 32-bit range; hexadecimal may use all 32 bits
// ("$FFFFFFFF" is -1).
bool TryStrToInt(std::string_view text, std::int32_t& out);

// Floats: optional spaces around, an optional sign, digits with at most
// one DecimalSeparator, an optional exponent ("E", "e", optional sign,
// digits). No thousands separators, no hexadecimal. Fails when the text is
// no number or the value is outside the double range.
bool TryStrToFloat(std::string_view text, double& out, const FormatSettings& settings);

// Rounds half to even, as the platform rounds floats to integers.
double RoundHalfEven(double value);

}  // namespace kx
