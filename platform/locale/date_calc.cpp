/*
 * Converts between calendar dates, times of day and one floating-point number for both. Dates pass
 * through a whole count of days from 1970-01-01, which a constant shifts to the 1899-12-30 start,
 * and times through whole milliseconds. Encoding checks the ranges before it computes, as the day
 * arithmetic itself checks nothing; decoding splits the number and undoes both steps.
 */
#include "platform/locale/date_calc.h"

#include <cmath>

namespace kx {

namespace {

// Days from 1970-01-01 to the given civil date of the proleptic Gregorian
// calendar (the well-known era-based day count).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at their end. 1970-01-01 becomes year 1969
  // with era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateParts CivilFromDays(std::int64_t z) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative counts too.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpochOffset = 25569;  // 1899-12-30 .. 1970-01-01

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, double& out) {
  // DaysInMonth gives 0 for a bad month, so the day test refuses that as well.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                            kEpochOffset);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, double& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return false;
  }
  const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  out = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return true;
}

// Before day 0 the time is subtracted: -2 and 0.75 give -2.75.
double ComposeDateTime(double date, double time) { return date < 0 ? date - time : date + time; }

bool TryDecodeDateTime(double value, DateParts& date, TimeParts& time) {
  // Written as a negation because NaN fails the comparisons and is so refused too.
  if (!(value >= kMinDateTime && value < kMaxDateTime + 1e-8)) return false;
  std::int64_t day = static_cast<std::int64_t>(std::trunc(value));
  std::int64_t ms = std::llround(std::fabs(value - static_cast<double>(day)) * static_cast<double>(kMsPerDay));
  if (ms >= kMsPerDay) {
    ms = 0;
    day += value < 0 ? -1 : 1;
  }
  date = CivilFromDays(day - kEpochOffset);
  time.hour = static_cast<int>(ms / 3600000);
  time.minute = static_cast<int>(ms / 60000 % 60);
  time.second = static_cast<int>(ms / 1000 % 60);
  time.millisecond = static_cast<int>(ms % 1000);
  return true;
}

int DayOfWeek(double value) {
  if (!(std::fabs(value) < 1e15)) return 0;
  // A remainder can be negative in C++, so 7 is added below: day -1 gives 12 % 7 = 5, returned as
  // 6 for Friday.
  const std::int64_t day = static_cast<std::int64_t>(std::trunc(value));
  // 1899-12-30 was a Saturday.
  const std::int64_t offset = ((day % 7) + 7 + 6) % 7;  // 0 = Sunday
  return static_cast<int>(offset) + 1;
}

}  // namespace kx
