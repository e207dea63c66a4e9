// Dates as VBScript reads and writes them (United States order and words:
// "1/2/2000 3:04:05 PM"), for the #...# literals, CDate, CStr and the date
// functions. Private to the engine.
#pragma once

#include <string>
#include <string_view>

namespace kx::vbs {

// Reads a date and/or time: "1/2/2000", "2000-01-02", "January 2, 2000",
// "2 Jan 2000", "10:30", "10:30:15 PM", or a date followed by a time.
bool ParseDateText(std::u16string_view text, double& out);

// The general date form: date only when there is no time of day, time only
// for dates on day 0, both otherwise.
std::u16string DateText(double value);
std::u16string ShortDateText(double value);   // "1/2/2000"
std::u16string LongDateText(double value);    // "Sunday, January 02, 2000"
std::u16string LongTimeText(double value);    // "3:04:05 PM"
std::u16string ShortTimeText(double value);   // "15:04"

// "January" .. "December", "Sunday" .. "Saturday", with 3-letter short forms.
std::u16string MonthNameText(int month, bool abbreviate);
std::u16string WeekdayNameText(int weekday, bool abbreviate);  // 1 = Sunday

}  // namespace kx::vbs
