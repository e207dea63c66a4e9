// Reading dates from text as JScript's Date.parse does: loose text of
// words, numbers and delimiters in almost any order rather than a fixed
// format.
//
//   10/25/2024            month/day/year ("-" works as "/")
//   1970/01/01            year/month/day when the first number is 70 or more
//   Jan 20 2009, 3 July 2009, 12Au91
//                         a month name (two letters or more, an ambiguous
//                         prefix meaning the last month it fits: "Ju" is
//                         July), the day and the year in any order
//   12:31:17 PM, 11:32AM  a time, with AM/PM
//   UTC, GMT, UTC+0100, GMT-0300, -0300, UTC-1, EST ... PDT
//                         a zone; without one the time is local
//   BC, AD                the era of the year
//   (comment)             skipped, as are day names, commas and spaces
//
// A number of 70 or more is a year, a smaller one the day (then the year).
// A year below 100 without an era is 19xx. Days and months past their end
// carry on into the next month or year ("February 31" is March 2).
#pragma once

#include <optional>
#include <string_view>

#include "duktape.h"

namespace kx::jscript {

struct ParsedDate {
  double year = 0;  // astronomical: 1 BC is year 0
  double month = 0;  // 0 for January; may run past 11
  double day = 1;    // may run past the month's end
  double hour = 0, minute = 0, second = 0;
  // Minutes east of UTC when the text names a zone; local time otherwise.
  std::optional<double> zoneOffsetMinutes;
};

// What the text says, or nothing when it is no date JScript reads.
std::optional<ParsedDate> ParseJScriptDate(std::string_view text);

// The time `date` names, in milliseconds since 1970 UTC: its fields as UTC
// less the zone's offset, or as local time when it names no zone. NaN
// outside the range of dates (100 million days either side of 1970).
double TimeOfParsedDate(const ParsedDate& date);

// native.dateParse(text): the time the text names, NaN for text that is no
// date.
duk_ret_t NativeDateParse(duk_context* ctx);

}  // namespace kx::jscript
