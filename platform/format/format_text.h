// Format's directive language over a list of argument records.
//
//   directive -> '%' [index ':'] ['-'] [width] ['.' precision] type
//   index, width, precision: decimal digits, or '*' for the next argument
//   (which must be an integer); "%%" is one percent sign.
//
// Types, in either letter case:
//   d  integer in decimal; the precision is the least number of digits
//   u  the same, unsigned (a negative 32-bit value reads as 2^32 + value)
//   x  integer in upper-case hexadecimal; precision as for d
//   e  float "-d.ddd...E+ddd" with precision significant digits (15)
//   f  float in fixed notation with precision decimals (2)
//   g  float, the shorter of fixed and scientific, precision digits (15)
//   n  as f, with thousands separators
//   m  money: as n in CurrencyFormat / NegCurrFormat (CurrencyDecimals)
//   p  a pointer record, as 16 hexadecimal digits
//   s  text; the precision is the most characters shown
// The result is padded with blanks to the width, on the left, or on the
// right after "-". An index picks the argument; the next directive then
// takes the one after it.
//
// Errors (EConvertError): "No argument for format '%s'" when a directive
// runs out of arguments, "Format '%s' invalid or incompatible with
// argument" for a malformed directive, a record of the wrong kind or a
// width or precision above 1048576; the slot holds the whole pattern.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/format/arg_record.h"
#include "platform/locale/format_settings.h"

namespace kx {

namespace format::msg {
inline constexpr std::string_view kInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr std::string_view kNoArgument = "No argument for format '%s'";
}  // namespace format::msg

std::string Format(std::string_view pattern, std::span<const TVarRec> args, const FormatSettings& settings);

}  // namespace kx
