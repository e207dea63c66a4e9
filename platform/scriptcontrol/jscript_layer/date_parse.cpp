/*
 * Reads loosely written dates in two stages. A scanner walks the text once, choosing a reader by
 * the first character of each item, and gathers fields, flags and undecided numbers. At the end of
 * the text the undecided numbers become day or year, and AM/PM and the era are applied. The fields
 * then become milliseconds, by plain arithmetic when an offset is known and through the C
 * library's local time otherwise. Refused text and times out of range both reach the script as
 * NaN.
 */
#include "platform/scriptcontrol/jscript_layer/date_parse.h"

#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

namespace kx::jscript {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<std::string_view, 7> kDayNames = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                       "THURSDAY", "FRIDAY", "SATURDAY"};

struct NamedZone {
  std::string_view name;
  int offsetMinutes;  // east of UTC
};
constexpr NamedZone kNamedZones[] = {
    {"UTC", 0},       {"GMT", 0},       {"EST", -5 * 60}, {"EDT", -4 * 60}, {"CST", -6 * 60},
    {"CDT", -5 * 60}, {"MST", -7 * 60}, {"MDT", -6 * 60}, {"PST", -8 * 60}, {"PDT", -7 * 60},
};

// No number in a date is longer; longer digit runs are no date rather than
// a reason to lose precision.
constexpr double kLargestNumber = 1e7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '.'; }

// The index of the name that `word` abbreviates (two letters or more);
// when several fit, the last of them. -1 when none does.
template <std::size_t N>
int MatchName(const std::array<std::string_view, N>& names, std::string_view word) {
  int found = -1;
  if (word.size() < 2) return found;
  for (std::size_t i = 0; i < N; ++i) {
    // The loop runs on after a match so that a later name wins: "MA" fits March (2) and ends as
    // May (4).
    if (names[i].substr(0, word.size()) == word) found = static_cast<int>(i);
  }
  return found;
}

// One reader serves one text, which must outlive it because only a view is held. The have flags
// make a second month, year, time or offset refuse the whole text.
class DateReader {
 public:
  explicit DateReader(std::string_view text) : text_(text) {}

  std::optional<ParsedDate> Read() {
    // Each successful step consumes at least one character, so the loop ends.
    while (pos_ < text_.size()) {
      if (!Step()) return std::nullopt;
    }
    return Finish();
  }

 private:
  enum class Meridiem { None, Am, Pm };
  enum class Era { None, BC, AD };

  bool AtDigit(std::size_t at) const { return at < text_.size() && IsDigit(text_[at]); }

  bool Step() {
    const char c = text_[pos_];
    if (IsDelimiter(c)) {
      ++pos_;
      return true;
    }
    if (c == '(') return SkipComment();
    if (IsDigit(c)) return ReadNumberItem();
    if (c == '+' || c == '-') return ReadSignedItem();
    if (IsLetter(c)) return ReadWord();
    return false;
  }

  // Nested parentheses are counted, so "(a(b)c)" is skipped whole. A comment left open runs to the
  // end of the text and is no error.
  bool SkipComment() {
    int depth = 0;
    for (; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] == '(') ++depth;
      if (text_[pos_] == ')' && --depth == 0) {
        ++pos_;
        break;
      }
    }
    return true;
  }

  // Leaves the digit count in lastDigits_, which tells "-03" from "-0300" later. Without a digit
  // at pos_ the value is 0.
  std::optional<double> ReadNumber() {
    double value = 0;
    std::size_t digits = 0;
    while (AtDigit(pos_)) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
      if (value > kLargestNumber) return std::nullopt;
    }
    lastDigits_ = digits;
    return value;
  }

  // A number followed by ":" starts a time, by "/" or "-" and a digit a
  // short date; otherwise it is a day or a year, decided at the end.
  bool ReadNumberItem() {
    const std::optional<double> value = ReadNumber();
    if (!value) return false;
    if (pos_ < text_.size() && text_[pos_] == ':') return ReadTime(*value);
    if (pos_ < text_.size() && (text_[pos_] == '/' || text_[pos_] == '-') && AtDigit(pos_ + 1)) {
      return ReadShortDate(*value);
    }
    // Keeps the array in bounds: a fourth undecided number refuses the text.
    if (looseCount_ == kMaxLoose) return false;
    looseNumbers_[looseCount_++] = *value;
    return true;
  }

  void SkipColons() {
    while (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
  }

  bool ReadTime(double hour) {
    if (haveTime_) return false;
    haveTime_ = true;
    date_.hour = hour;
    SkipColons();
    // Minutes and seconds may be missing and then stay 0, so "11:AM" is eleven o'clock.
    if (AtDigit(pos_)) {
      date_.minute = *ReadNumber();
      SkipColons();
      if (AtDigit(pos_)) {
        date_.second = *ReadNumber();
        if (pos_ < text_.size() && text_[pos_] == ':') return false;
      }
    }
    return date_.hour <= 23 && date_.minute <= 59 && date_.second <= 59;
  }

  bool ReadShortDate(double first) {
    if (haveShortDate_ || haveMonth_) return false;
    haveShortDate_ = true;
    const char separator = text_[pos_++];
    std::array<double, 3> parts = {first, 0, 0};
    std::size_t count = 1;
    while (count < 3) {
      const std::optional<double> part = ReadNumber();
      if (!part) return false;
      parts[count++] = *part;
      // The second separator must equal the first: "10/25-0300" ends the date at 25 and leaves
      // "-0300" to be read as an offset.
      if (pos_ + 1 < text_.size() && text_[pos_] == separator && AtDigit(pos_ + 1)) {
        ++pos_;
      } else {
        break;
      }
    }
    if (count == 3 && first >= 70) {
      SetYear(parts[0]);
      date_.month = parts[1] - 1;
      date_.day = parts[2];
      haveDay_ = true;
    } else {
      date_.month = parts[0] - 1;
      date_.day = parts[1];
      haveDay_ = true;
      // With two parts the year must come from a loose number. As haveDay_ is set by then, even
      // the 24 of "10/25 24" is taken as the year.
      if (count == 3) SetYear(parts[2]);
    }
    haveMonth_ = true;
    return true;
  }

  void SetYear(double year) {
    year_ = year;
    haveYear_ = true;
  }

  // "+hhmm", "-hh": an offset from UTC, after a zone name or on its own.
  bool ReadSignedItem() {
    const bool negative = text_[pos_] == '-';
    ++pos_;
    if (!AtDigit(pos_)) return true;  // a dash between words
    if (haveOffset_) return false;
    const std::optional<double> value = ReadNumber();
    if (!value) return false;
    // Up to two digits are hours, more are hours and minutes: "3" gives 180, "0530" gives 5 * 60 +
    // 30 = 330.
    double minutes = lastDigits_ <= 2 ? *value * 60 : std::floor(*value / 100) * 60 + std::fmod(*value, 100);
    haveOffset_ = true;
    // A zone name and a signed offset add up in either order: "EST+0100" gives -300 + 60 = -240.
    date_.zoneOffsetMinutes = date_.zoneOffsetMinutes.value_or(0) + (negative ? -minutes : minutes);
    return true;
  }

  bool ReadWord() {
    std::string word;
    // Dots inside a word are dropped, so "p.m." reads as PM.
    while (pos_ < text_.size() && (IsLetter(text_[pos_]) || text_[pos_] == '.')) {
      const char c = text_[pos_++];
      if (c != '.') word.push_back(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
    }
    if (word == "AM" || word == "PM") {
      if (meridiem_ != Meridiem::None) return false;
      meridiem_ = word == "AM" ? Meridiem::Am : Meridiem::Pm;
      return true;
    }
    if (word == "BC" || word == "AD") {
      if (era_ != Era::None) return false;
      era_ = word == "BC" ? Era::BC : Era::AD;
      return true;
    }
    for (const NamedZone& zone : kNamedZones) {
      if (word != zone.name) continue;
      if (haveZoneName_) return false;
      haveZoneName_ = true;
      date_.zoneOffsetMinutes = date_.zoneOffsetMinutes.value_or(0) + zone.offsetMinutes;
      return true;
    }
    if (const int month = MatchName(kMonthNames, word); month >= 0) {
      if (haveMonth_) return false;
      haveMonth_ = true;
      date_.month = month;
      return true;
    }
    // The day of the week is ignored, right or wrong.
    return MatchName(kDayNames, word) >= 0;
  }

  // Runs after the whole text is read, so that a short date anywhere in it has already claimed the
  // day. Numbers are placed in text order: in "July 3 9" the 3 is the day and the 9 the year.
  bool PlaceLooseNumbers() {
    for (std::size_t i = 0; i < looseCount_; ++i) {
      const double value = looseNumbers_[i];
      if (value >= 70 || haveDay_) {
        if (haveYear_) return false;
        SetYear(value);
      } else {
        date_.day = value;
        haveDay_ = true;
      }
    }
    return true;
  }

  bool ApplyMeridiem() {
    if (meridiem_ == Meridiem::None) return true;
    // "13:00 PM" passes the range check of ReadTime and is refused here.
    if (!haveTime_ || date_.hour > 12) return false;
    // 12 AM becomes hour 0 and 12 PM stays 12, while 1 PM becomes 13.
    if (meridiem_ == Meridiem::Am && date_.hour == 12) date_.hour = 0;
    if (meridiem_ == Meridiem::Pm && date_.hour < 12) date_.hour += 12;
    return true;
  }

  std::optional<ParsedDate> Finish() {
    // A month and a year are required but a day is not: "Jan 2009" keeps the default day 1.
    if (!PlaceLooseNumbers() || !ApplyMeridiem() || !haveMonth_ || !haveYear_) return std::nullopt;
    if (era_ == Era::BC) {
      // 1 BC becomes year 0 and 44 BC year -43, so the day arithmetic can cross the era without a
      // gap.
      date_.year = 1 - year_;
    } else if (era_ == Era::None && year_ < 100) {
      date_.year = 1900 + year_;
    } else {
      date_.year = year_;
    }
    return date_;
  }

  static constexpr std::size_t kMaxLoose = 3;

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t lastDigits_ = 0;
  ParsedDate date_;
  double year_ = 0;
  std::array<double, kMaxLoose> looseNumbers_{};
  std::size_t looseCount_ = 0;
  bool haveMonth_ = false, haveDay_ = false, haveYear_ = false, haveTime_ = false;
  bool haveShortDate_ = false, haveZoneName_ = false, haveOffset_ = false;
  Meridiem meridiem_ = Meridiem::None;
  Era era_ = Era::None;
};

constexpr double kMsPerDay = 86400000;
constexpr double kMaxTime = 8.64e15;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar;
// `month` counts from 0 and may run past 11 or below 0.
double DaysFromCivil(double year, double month, double day) {
  // Flooring carries both ways: month 13 of 2023 is February 2024, and month -1 is December of the
  // year before. The year must be adjusted before the month is reduced.
  year += std::floor(month / 12);
  month -= std::floor(month / 12) * 12;
  // Years are counted from March, which puts the leap day at the end and lets one formula give the
  // days before each month.
  const double y = month < 2 ? year - 1 : year;
  const double era = std::floor(y / 400);
  const double yearOfEra = y - era * 400;
  const double monthFromMarch = month < 2 ? month + 10 : month - 2;
  // Days before the month: March 0, April 155 / 5 = 31, May 308 / 5 floored to 61.
  const double dayOfYear = std::floor((153 * monthFromMarch + 2) / 5);
  const double dayOfEra = yearOfEra * 365 + std::floor(yearOfEra / 4) - std::floor(yearOfEra / 100) + dayOfYear;
  // The constant makes 1970-01-01 day 0: era 4 gives 584388 and the day of the era is 135080,
  // together 719468.
  return era * 146097 + dayOfEra - 719468 + (day - 1);
}

// Local fields to a time through the C library's zone rules, which the
// engine's own local time follows.
double LocalTime(const ParsedDate& d) {
  const double days = DaysFromCivil(d.year, d.month, d.day);
  // 1e8 days is kMaxTime in days; stopping here keeps extreme years away from the cast to time_t.
  if (std::fabs(days) > 1e8) return kNaN;
  // Normalised as a UTC date first, so that the C library sees plain
  // fields whatever overflow the text had.
  const std::time_t asUtc = static_cast<std::time_t>(days * 86400);
  std::tm fields{};
  if (gmtime_r(&asUtc, &fields) == nullptr) return kNaN;
  fields.tm_hour = static_cast<int>(d.hour);
  fields.tm_min = static_cast<int>(d.minute);
  fields.tm_sec = static_cast<int>(d.second);
  // Lets mktime find out whether daylight saving time applies on that date.
  fields.tm_isdst = -1;
  fields.tm_wday = -1;  // stays so only when mktime fails
  const std::time_t local = std::mktime(&fields);
  // The return value cannot show failure by itself, since -1 is also the valid time one second
  // before 1970.
  if (fields.tm_wday == -1) return kNaN;
  return static_cast<double>(local) * 1000;
}

}  // namespace

double TimeOfParsedDate(const ParsedDate& date) {
  double time = 0;
  if (date.zoneOffsetMinutes) {
    // The offset is east of UTC and so is subtracted: 12:00 EST (-300) is 17:00 UTC.
    time = DaysFromCivil(date.year, date.month, date.day) * kMsPerDay +
           ((date.hour * 60 + date.minute - *date.zoneOffsetMinutes) * 60 + date.second) * 1000;
  } else {
    time = LocalTime(date);
  }
  return std::fabs(time) <= kMaxTime ? time : kNaN;
}

std::optional<ParsedDate> ParseJScriptDate(std::string_view text) { return DateReader(text).Read(); }

duk_ret_t NativeDateParse(duk_context* ctx) {
  duk_size_t length = 0;
  const char* text = duk_to_lstring(ctx, 0, &length);
  const std::optional<ParsedDate> date = ParseJScriptDate(std::string_view(text, length));
  duk_push_number(ctx, date ? TimeOfParsedDate(*date) : kNaN);
  return 1;
}

}  // namespace kx::jscript
