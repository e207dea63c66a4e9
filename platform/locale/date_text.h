// Dates and times to text and back, through the locale settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"

namespace kx {

namespace locale::msg {
// EConvertError for a number that is no date of years 1..9999.
inline constexpr std::string_view kInvalidValue = "%s is not a valid date/time value.";
}  // namespace locale::msg

// Formats `value` by a pattern of the letters described in
// format_settings.h, plus "ddddd" (ShortDateFormat), "dddddd"
// (LongDateFormat), "t" (ShortTimeFormat), "tt" (LongTimeFormat) and "c"
// (ShortDateFormat, and LongTimeFormat after a blank unless the time is
// midnight); an empty pattern is "c". "m"
// right after an hour means minutes. An hour shows on the 12-hour clock
// when the pattern holds "AM/PM", "A/P" or "AMPM" (the last one shows
// TimeAMString / TimePMString). Throws EConvertError for values that are no
// date of years 1..9999.
std::string FormatDateTimePattern(std::string_view pattern, double value, const FormatSettings& settings);

std::string DateToStr(double value, const FormatSettings& settings);  // ShortDateFormat
std::string TimeToStr(double value, const FormatSettings& settings);  // LongTimeFormat
// ShortDateFormat and LongTimeFormat joined by a space; the time is left
// out when its hours, minutes and seconds are all zero.
std::string DateTimeToStr(double value, const FormatSettings& settings);
// A date Variant's text: as DateTimeToStr, but only the time when the
// whole part is 0 (so 0 itself shows as the time "12:00:00 AM" in English).
std::string VariantDateToStr(double value, const FormatSettings& settings);

// Reading. A date is two or three numbers separated by DateSeparator, in
// the order of day, month and year in ShortDateFormat; with two numbers the
// year is the current one; a year of one or two digits is taken within
// TwoDigitYearCenturyWindow years before now. A time is an hour, then
// optionally TimeSeparator and minutes, seconds, DecimalSeparator and
// milliseconds (the digits as written: ".5" is 5 ms),
// then optionally TimeAMString / TimePMString (or "AM" / "PM"). Spaces
// around are allowed.
bool TryStrToDate(std::string_view text, double& out, const FormatSettings& settings);
bool TryStrToTime(std::string_view text, double& out, const FormatSettings& settings);
// A date, a time, or a date followed by spaces and a time.
bool TryStrToDateTime(std::string_view text, double& out, const FormatSettings& settings);

}  // namespace kx
