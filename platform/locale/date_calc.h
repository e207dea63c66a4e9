// Calendar arithmetic on the platform's date-time numbers: days since
// 1899-12-30, the fraction being the time of day. Before that day the
// whole part counts backwards and the fraction is still the time forwards:
// -1.25 is 1899-12-29 06:00.
#pragma once

#include <cstdint>

namespace kx {

inline constexpr double kMinDateTime = -693593.0;            // 0001-01-01 00:00
inline constexpr double kMaxDateTime = 2958465.99999999;      // 9999-12-31 23:59:59.999
inline constexpr std::int64_t kMsPerDay = 86400000;

struct DateParts {
  int year = 0, month = 0, day = 0;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// False when the parts name no date of years 1..9999 or no time of day.
bool TryEncodeDate(int year, int month, int day, double& out);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& out);
// A date and a time of day as one number (the time counts forwards also
// before 1899-12-30).
double ComposeDateTime(double date, double time);

// False for values outside kMinDateTime..kMaxDateTime (and NaN). The time is
// rounded to the millisecond; a time that rounds up to midnight moves to
// the next day.
bool TryDecodeDateTime(double value, DateParts& date, TimeParts& time);

// 1 for Sunday .. 7 for Saturday; 0 for NaN and absurd values.
int DayOfWeek(double value);

}  // namespace kx
