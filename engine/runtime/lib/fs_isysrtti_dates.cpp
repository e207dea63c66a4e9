// Dates: encoding and decoding, the clock, weekdays and month lengths, on
// the platform's date values (days since 1899-12-30, time as fraction).
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "engine/runtime/lib/fs_isysrtti_messages.h"
#include "platform/clock/clock.h"
#include "platform/exceptions.h"
#include "platform/locale/date_calc.h"
#include "platform/locale/date_text.h"
#include "platform/locale/number_text.h"
#include "platform/text/message_format.h"

namespace kx::sysrtti {
namespace {

// Word parameters take the low 16 bits of what the script passes.
int WordArgument(TfsMethodHelper& m, std::size_t index) {
  // The cast wraps instead of raising: 65537 becomes 1 and -1 becomes 65535. Range checks are left
  // to the routine that uses the value.
  return static_cast<std::uint16_t>(m.GetArgument(index).ToInt64());
}

// Splits a date value into both parts at once; a value that cannot be decoded raises with the
// number in the message, so callers can use the parts without a check.
void Decode(double value, DateParts& date, TimeParts& time) {
  if (!TryDecodeDateTime(value, date, time))
    throw EConvertError(FormatMessage(locale::msg::kInvalidValue, {FloatToStr(value)}));
}

}  // namespace

Variant CallEncodeDate(TfsMethodHelper& m) {
  double value = 0;
  // The three words are checked together as one date, so a day that its month does not have raises
  // instead of rolling over.
  if (!TryEncodeDate(WordArgument(m, 0), WordArgument(m, 1), WordArgument(m, 2), value))
    throw EConvertError(msg::kDateEncode);
  return Variant::FromDate(value);
}

Variant CallEncodeTime(TfsMethodHelper& m) {
  double value = 0;
  if (!TryEncodeTime(WordArgument(m, 0), WordArgument(m, 1), WordArgument(m, 2), WordArgument(m, 3), value))
    throw EConvertError(msg::kTimeEncode);
  return Variant::FromDate(value);
}

Variant CallDecodeDate(TfsMethodHelper& m) {
  DateParts d;
  TimeParts t;
  // Decoding comes before the first SetArgument, so a bad value raises while the script's
  // variables are still unchanged.
  Decode(m.GetArgument(0).ToDouble(), d, t);
  m.SetArgument(1, Variant::FromWord(static_cast<std::uint16_t>(d.year)));
  m.SetArgument(2, Variant::FromWord(static_cast<std::uint16_t>(d.month)));
  m.SetArgument(3, Variant::FromWord(static_cast<std::uint16_t>(d.day)));
  // A procedure has no result; the values go back through the var parameters 1 to 3.
  return {};
}

Variant CallDecodeTime(TfsMethodHelper& m) {
  DateParts d;
  TimeParts t;
  // Argument 0 is the time value and 1 to 4 are the var parameters. The date part is decoded as
  // well but not used.
  Decode(m.GetArgument(0).ToDouble(), d, t);
  m.SetArgument(1, Variant::FromWord(static_cast<std::uint16_t>(t.hour)));
  m.SetArgument(2, Variant::FromWord(static_cast<std::uint16_t>(t.minute)));
  m.SetArgument(3, Variant::FromWord(static_cast<std::uint16_t>(t.second)));
  m.SetArgument(4, Variant::FromWord(static_cast<std::uint16_t>(t.millisecond)));
  return {};
}

// The floor drops the time of day: 45000.75 becomes 45000.
Variant CallDate(TfsMethodHelper&) { return Variant::FromDate(std::floor(Now())); }

Variant CallTime(TfsMethodHelper&) {
  // The clock is read once for both terms. With two readings, midnight could fall between them and
  // the difference would no longer be a time of day. For 45000.75 the result is 0.75, which is
  // 18:00.
  const double now = Now();
  return Variant::FromDate(now - std::floor(now));
}

Variant CallNow(TfsMethodHelper&) { return Variant::FromDate(Now()); }

Variant CallDayOfWeek(TfsMethodHelper& m) {
  return Variant::FromWord(static_cast<std::uint16_t>(DayOfWeek(m.GetArgument(0).ToDouble())));
}

Variant CallIsLeapYear(TfsMethodHelper& m) {
  // The year is cut to 16 bits first, so 67536 is tested as 2000.
  return Variant::FromBoolean(IsLeapYear(WordArgument(m, 0)));
}

// A month outside 1 to 12 has no days: 0, so a script can test for it.
Variant CallDaysInMonth(TfsMethodHelper& m) {
  // The month is not cut to 16 bits like the year: 65537 would wrap to 1 and pass as January,
  // while here it stays out of range and gives 0.
  const std::int32_t month = m.GetArgument(1).ToInteger();
  const int year = static_cast<std::uint16_t>(m.GetArgument(0).ToInt64());
  return Variant::FromInteger(month < 1 || month > 12 ? 0 : DaysInMonth(year, month));
}

}  // namespace kx::sysrtti
