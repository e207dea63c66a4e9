// Dates and times to text and back. Rows marked `fpc` give the same result
// with Free Pascal 3.2.2 set to the same patterns.
#include <gtest/gtest.h>

#include <array>

#include "platform/exceptions.h"
#include "platform/locale/date_calc.h"
#include "platform/locale/date_text.h"

namespace kx {
namespace {

// Checks calendar arithmetic and date text against literal tables. A date is a double that counts
// days from 1899-12-30, with the time of day in its fraction. The DateCalc tests exercise the
// arithmetic alone; the DateText tests add FormatSettings, turning serials into text and text back
// into serials. The tests share no state: those that need other separators change a local copy of
// the English settings.
TEST(DateCalc, EncodeDecodeRoundTrip) {
  const struct {
    int y, m, d;
    double serial;
  } table[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {2023, 3, 15, 45000},
      {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1899, 12, 29, -1},
  };
  for (const auto& c : table) {
    double serial = 0;
    ASSERT_TRUE(TryEncodeDate(c.y, c.m, c.d, serial));
    // Exact comparison is sound here because whole day counts of this size are exact in a double.
    EXPECT_EQ(serial, c.serial);
    DateParts d;
    TimeParts t;
    ASSERT_TRUE(TryDecodeDateTime(c.serial, d, t));
    EXPECT_EQ(d.year, c.y);
    EXPECT_EQ(d.month, c.m);
    EXPECT_EQ(d.day, c.d);
  }
  double out = 0;
  // Each triple breaks one limit: 2023 has no leap day, month 13, years 0 and 10000 lie outside 1
  // to 9999, and April has 30 days. Only the first element names its type; the braced ones take it
  // from there.
  for (auto [y, m, d] : {std::array{2023, 2, 29}, {2023, 13, 1}, {0, 1, 1}, {10000, 1, 1}, {2023, 4, 31}}) {
    EXPECT_FALSE(TryEncodeDate(y, m, d, out)) << y << "-" << m << "-" << d;
  }
  DateParts d;
  TimeParts t;
  EXPECT_FALSE(TryDecodeDateTime(1e300, d, t));
  // The first accepted day is -693593 (0001-01-01), so -1e6 falls before the calendar starts.
  EXPECT_FALSE(TryDecodeDateTime(-1e6, d, t));
}

TEST(DateCalc, TimesAndWeekdays) {
  double t = 0;
  ASSERT_TRUE(TryEncodeTime(18, 30, 15, 500, t));
  DateParts d;
  TimeParts p;
  // Before day 0 the fraction still runs forward in the day, so 18:30:15.5 (about 0.771) on day -1
  // must compose to about -1.771. Plain addition would give -0.229, which is a time on day 0.
  ASSERT_TRUE(TryDecodeDateTime(ComposeDateTime(-1, t), d, p));
  EXPECT_EQ(d.day, 29);
  EXPECT_EQ(p.hour, 18);
  EXPECT_EQ(p.minute, 30);
  EXPECT_EQ(p.second, 15);
  EXPECT_EQ(p.millisecond, 500);
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, t));
  // A time that rounds up to midnight belongs to the next day.
  ASSERT_TRUE(TryDecodeDateTime(0.9999999999, d, p));
  // The value is about 9 microseconds short of midnight, less than half a millisecond, so the
  // carry must move the date from the 30th to the 31st as well as reset the hour.
  EXPECT_EQ(d.day, 31);
  EXPECT_EQ(p.hour, 0);
  EXPECT_EQ(DayOfWeek(45000), 4);  // 2023-03-15, a Wednesday
  EXPECT_EQ(DayOfWeek(0), 7);      // 1899-12-30, a Saturday
  // Days run from Sunday = 1 to Saturday = 7. A C++ remainder keeps the sign of a negative serial,
  // so days before 0 need wrapping to give 6 here.
  EXPECT_EQ(DayOfWeek(-1), 6);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  // An invalid month gives 0 days instead of an error.
  EXPECT_EQ(DaysInMonth(2024, 13), 0);
}

TEST(DateText, Patterns) {
  const FormatSettings english = FormatSettings::English();
  const struct {
    const char* pattern;
    double value;
    const char* expected;
    // Goes only into the failure message; it does not change what is checked.
    bool fpc;
  } table[] = {
      {"dddd, mmmm d, yyyy", 45000, "Wednesday, March 15, 2023", true},
      {"ddd dd/mm/yy hh:nn:ss.zzz am/pm", 45000.75, "Wed 15/03/23 06:00:00.000 pm", true},
      {"h:m:s a/p \"lit\" 'x'", 45000.0421, "1:0:37 a lit x", true},
      {"hh:mm", 45000.0421, "01:00", true},
      {"ddddd t", 45000.75, "3/15/2023 6:00 PM", false},
      {"dddddd", 45000, "Wednesday, March 15, 2023", false},
      {"yyyy-mm-dd", -693593, "0001-01-01", false},
      {"h AMPM", 45000.5, "12 PM", false},
      {"h AMPM", 45000, "12 AM", false},
      {"mmm", 45000, "Mar", false},
  };
  // In the "hh:mm" row, mm follows an hour and so means minutes: 0.0421 of a day is 1:00:37,
  // giving "01:00" where the month would give "01:03".
  for (const auto& c : table) {
    EXPECT_EQ(FormatDateTimePattern(c.pattern, c.value, english), c.expected) << c.pattern << (c.fpc ? " (fpc)" : "");
  }
  FormatSettings dots = english;
  // The '/' and ':' of a pattern are placeholders for these two fields, so the pattern below
  // prints dots and dashes.
  dots.DateSeparator = '.';
  dots.TimeSeparator = '-';
  EXPECT_EQ(FormatDateTimePattern("d/m/yyyy h:nn", 45000.75, dots), "15.3.2023 18-00");
  // Formatting has no bool result, so a serial past year 9999 is reported by exception.
  EXPECT_THROW(FormatDateTimePattern("yyyy", 1e10, english), EConvertError);
}

TEST(DateText, DateTimeToStrLeavesOutMidnight) {
  const FormatSettings english = FormatSettings::English();
  // The date shows also for day 0; see tests/platform/format/data.
  const std::pair<double, const char*> table[] = {
      {0, "12/30/1899"},
      {2.5, "1/1/1900 12:00:00 PM"},
      {0.75, "12/30/1899 6:00:00 PM"},
      {45000, "3/15/2023"},
      {45000.5, "3/15/2023 12:00:00 PM"},
      {-1.25, "12/29/1899 6:00:00 AM"},
      {1.0000001, "12/31/1899"},
      {36526.999999, "1/1/2000 11:59:59 PM"},
      {2958465.5, "12/31/9999 12:00:00 PM"},
      {-693593, "1/1/0001"},
  };
  // The 1.0000001 row is about 9 ms past midnight and still shows no time. The 36526.999999 row is
  // 23:59:59.91 and must stay 11:59:59 PM, since seconds are cut off, not rounded up.
  for (const auto& [value, expected] : table) EXPECT_EQ(DateTimeToStr(value, english), expected) << value;
  EXPECT_EQ(DateToStr(45000.75, english), "3/15/2023");
  EXPECT_EQ(TimeToStr(45000.75, english), "6:00:00 PM");
}

TEST(DateText, Reading) {
  const FormatSettings english = FormatSettings::English();
  const struct {
    const char* text;
    bool ok;
    double value;
    bool fpc;
  } table[] = {
      {"3/15/2023", true, 45000, true},
      {"3/15/2023 6:30 PM", true, 45000 + 18.5 / 24, true},
      {"3/15/23", true, 45000, true},
      {"3/15/75", true, 63993, true},  // 2075 while this century's window reaches it
      {"3/15/99", true, 36234, false},
      {"2/29/2024", true, 45351, true},
      {"6:30", true, 6.5 / 24, true},
      {"18:30:15", true, (18 * 3600 + 30 * 60 + 15) / 86400.0, true},
      {"6:30:15.5", true, (6 * 3600 + 30 * 60 + 15.005) / 86400.0, true},  // ".5" is 5 ms
      {" 3/15/2023 ", true, 45000, true},
      {"12:00 AM", true, 0, true},
      {"12:00 PM", true, 0.5, true},
      {"6", true, 0.25, false},
      {"6 pm", true, 0.75, false},
      {"15/3/2023", false, 0, true},
      {"2/29/2023", false, 0, true},
      {"abc", false, 0, true},
      {"", false, 0, true},
      {"3/15/2023 25:00", false, 0, true},
      {"3-15-2023", false, 0, true},
      {"13:00 PM", false, 0, false},
      {"3/15/2023 6:30 x", false, 0, false},
      {"6:60", false, 0, true},
  };
  for (const auto& c : table) {
    // No row expects -1, so a parser that returns true without storing a result is caught.
    double value = -1;
    EXPECT_EQ(TryStrToDateTime(c.text, value, english), c.ok) << c.text << (c.fpc ? " (fpc)" : "");
    if (c.ok) {
      // The tolerance is about 0.09 ms, fine enough to notice a result that is one millisecond
      // off.
      EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
  }
  double value = 0;
  EXPECT_FALSE(TryStrToDate("3/15/2023 6:30", value, english));  // fpc agrees
  EXPECT_TRUE(TryStrToTime("6:30 PM", value, english));
  EXPECT_NEAR(value, 18.5 / 24, 1e-9);

  FormatSettings german = english;
  // The pattern supplies the day-first order while its '/' stands for DateSeparator, so the text
  // needs dots. A one-digit month is accepted although the pattern says mm.
  german.ShortDateFormat = "dd/mm/yyyy";
  german.DateSeparator = '.';
  ASSERT_TRUE(TryStrToDate("15.3.2023", value, german));
  EXPECT_EQ(value, 45000);
}

}  // namespace
}  // namespace kx
