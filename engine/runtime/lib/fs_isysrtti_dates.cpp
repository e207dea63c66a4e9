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
  return static_cast<std::uint16_t>(m.GetArgument(index).ToInt64());
}

Variant EncodeDateCall(TfsMethodHelper& m) {
  double value = 0;
  if (!TryEncodeDate(WordArgument(m, 0), WordArgument(m, 1), WordArgument(m, 2), value))
    throw EConvertError(sys_msg::kDateEncode);
  return Variant::FromDate(value);
}

Variant EncodeTimeCall(TfsMethodHelper& m) {
  double value = 0;
  if (!TryEncodeTime(WordArgument(m, 0), WordArgument(m, 1), WordArgument(m, 2), WordArgument(m, 3), value))
    throw EConvertError(sys_msg::kTimeEncode);
  return Variant::FromDate(value);
}

void Decode(double value, DateParts& date, TimeParts& time) {
  if (!TryDecodeDateTime(value, date, time))
    throw EConvertError(FormatMessage(datemsg::kInvalidValue, {FloatToStr(value)}));
}

void DecodeDateCall(TfsMethodHelper& m) {
  DateParts d;
  TimeParts t;
  Decode(m.GetArgument(0).ToDouble(), d, t);
  m.SetArgument(1, Variant::FromWord(static_cast<std::uint16_t>(d.year)));
  m.SetArgument(2, Variant::FromWord(static_cast<std::uint16_t>(d.month)));
  m.SetArgument(3, Variant::FromWord(static_cast<std::uint16_t>(d.day)));
}

void DecodeTimeCall(TfsMethodHelper& m) {
  DateParts d;
  TimeParts t;
  Decode(m.GetArgument(0).ToDouble(), d, t);
  m.SetArgument(1, Variant::FromWord(static_cast<std::uint16_t>(t.hour)));
  m.SetArgument(2, Variant::FromWord(static_cast<std::uint16_t>(t.minute)));
  m.SetArgument(3, Variant::FromWord(static_cast<std::uint16_t>(t.second)));
  m.SetArgument(4, Variant::FromWord(static_cast<std::uint16_t>(t.millisecond)));
}

// A month outside 1 to 12 has no days: 0, so a script can test for it.
Variant DaysInMonthCall(TfsMethodHelper& m) {
  const std::int32_t month = m.GetArgument(1).ToInteger();
  const int year = static_cast<std::uint16_t>(m.GetArgument(0).ToInt64());
  return Variant::FromInteger(month < 1 || month > 12 ? 0 : DaysInMonth(year, month));
}

}  // namespace

// EncodeDate, EncodeTime, DecodeDate, DecodeTime, Date, Time, Now,
// DayOfWeek, IsLeapYear, DaysInMonth.
Variant CallDates(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m) {
  if (name == "ENCODEDATE") return EncodeDateCall(m);
  if (name == "ENCODETIME") return EncodeTimeCall(m);
  if (name == "DECODEDATE") {
    DecodeDateCall(m);
    return {};
  }
  if (name == "DECODETIME") {
    DecodeTimeCall(m);
    return {};
  }
  if (name == "DATE") return Variant::FromDate(std::floor(Now()));
  if (name == "TIME") {
    const double now = Now();
    return Variant::FromDate(now - std::floor(now));
  }
  if (name == "NOW") return Variant::FromDate(Now());
  if (name == "DAYOFWEEK")
    return Variant::FromWord(static_cast<std::uint16_t>(DayOfWeek(m.GetArgument(0).ToDouble())));
  if (name == "ISLEAPYEAR") return Variant::FromBoolean(IsLeapYear(WordArgument(m, 0)));
  if (name == "DAYSINMONTH") return DaysInMonthCall(m);
  return {};
}

}  // namespace kx::sysrtti
