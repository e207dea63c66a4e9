/*
 * Renders date-time numbers through a pattern language and reads dates and times typed in the
 * locale's order and separators. For output, Render decodes the number and a DateFormatter walks
 * the pattern, calling itself for letters that stand for a whole locale format. For input, a
 * Scanner keeps one position in the text and the scan functions move it on; the public readers
 * then demand that nothing is left over. After a false result the output argument may already have
 * been written and must not be used.
 */
#include "platform/locale/date_text.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

#include "platform/exceptions.h"
#include "platform/locale/date_calc.h"
#include "platform/locale/number_text.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

// ----- formatting -------------------------------------------------------------

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  return text.size() - pos >= word.size() && SameText(text.substr(pos, word.size()), word);
}

// Letter case is ignored, so "Dd" is a run of two. The position must lie inside the text.
std::size_t RunLength(std::string_view text, std::size_t pos) {
  const char c = AsciiLowerChar(text[pos]);
  std::size_t n = 0;
  while (pos + n < text.size() && AsciiLowerChar(text[pos + n]) == c) ++n;
  return n;
}

// Date parts are small and never negative: digits without a temporary.
void AppendNumber(std::string& out, int value, int minDigits) {
  // The digits come out lowest first and are appended backwards after the padding: 7 with two
  // digits gives "07". The do loop makes sure that 0 yields one digit.
  char digits[12];
  int n = 0;
  unsigned v = static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && n < 12);
  if (n < minDigits) out.append(static_cast<std::size_t>(minDigits - n), '0');
  while (n > 0) out += digits[--n];
}

// Format needs the answer before it starts, since the hour usually stands ahead of the marker:
// "h:nn am/pm" shows 15:05 as 3:05 pm. Quoted text does not count, and an unclosed quote makes the
// rest of the pattern literal.
bool HasAmPm(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '"' || pattern[i] == '\'') {
      const auto close = pattern.find(pattern[i], i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (AsciiLowerChar(pattern[i]) == 'a' &&
               (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
                StartsWithNoCase(pattern, i, "ampm"))) {
      return true;
    }
  }
  return false;
}

class DateFormatter {
 public:
  DateFormatter(const DateParts& d, const TimeParts& t, double value, const FormatSettings& s)
      : date_(d), time_(t), value_(value), settings_(s) {}

  void Format(std::string_view pattern, std::string& out, int depth = 0) {
    const bool twelveHour = HasAmPm(pattern);
    // Set by 'h' and kept across separators and quoted text, so 'm' means minutes in "hh:mm" but
    // the month in "dd/mm". Printing the minutes clears it.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
      const char c = pattern[i];
      const char lower = AsciiLowerChar(c);
      if (c == '"' || c == '\'') {
        const auto close = pattern.find(c, i + 1);
        const auto end = close == std::string_view::npos ? pattern.size() : close;
        out += pattern.substr(i + 1, end - i - 1);
        i = end == pattern.size() ? end : end + 1;
        continue;
      }
      // AmPm moves i itself on a match; otherwise the 'a' goes on to the default case and is
      // copied.
      if (lower == 'a' && AmPm(pattern, i, out)) continue;
      // Only these letters work in runs; other characters, 'c' among them, are handled one at a
      // time.
      const std::size_t n = std::string_view("dmyhnszt").find(lower) != std::string_view::npos
                                ? RunLength(pattern, i)
                                : 1;
      switch (lower) {
        case 'd': Day(n, out, depth); afterHour = false; break;
        case 'm':
          if (afterHour) {
            AppendNumber(out, time_.minute, n >= 2 ? 2 : 1);
          } else {
            Month(n, out);
          }
          afterHour = false;
          break;
        case 'y': n <= 2 ? AppendNumber(out, date_.year % 100, 2) : AppendNumber(out, date_.year, 4); break;
        case 'h': AppendNumber(out, Hour(twelveHour), n >= 2 ? 2 : 1); afterHour = true; break;
        case 'n': AppendNumber(out, time_.minute, n >= 2 ? 2 : 1); afterHour = false; break;
        case 's': AppendNumber(out, time_.second, n >= 2 ? 2 : 1); afterHour = false; break;
        case 'z': AppendNumber(out, time_.millisecond, n >= 3 ? 3 : 1); break;
        case 't':
          // The depth limit stops a locale format that itself contains 't' or 'c' from calling
          // Format without end.
          if (depth < 2) Format(n >= 2 ? settings_.LongTimeFormat : settings_.ShortTimeFormat, out, depth + 1);
          break;
        case 'c':
          if (depth < 2) {
            Format(settings_.ShortDateFormat, out, depth + 1);
            // A single millisecond past midnight is enough to add the time here, unlike in
            // DateTimeToStr.
            if (time_.hour || time_.minute || time_.second || time_.millisecond) {
              out += ' ';
              Format(settings_.LongTimeFormat, out, depth + 1);
            }
          }
          break;
        case '/': out += settings_.DateSeparator; break;
        case ':': out += settings_.TimeSeparator; break;
        default: out += c; break;
      }
      i += n;
    }
  }

 private:
  void Day(std::size_t n, std::string& out, int depth) {
    // Render has refused values outside the calendar range, so DayOfWeek gives 1..7 here, and
    // index 0 means Sunday.
    const int weekday = DayOfWeek(value_) - 1;
    if (n <= 2) {
      AppendNumber(out, date_.day, static_cast<int>(n));
    } else if (n == 3) {
      out += settings_.ShortDayNames[weekday];
    } else if (n == 4) {
      out += settings_.LongDayNames[weekday];
    } else if (depth < 2) {
      // Five letters give the short date, six or more the long one; at depth 2 they print nothing.
      Format(n == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, out, depth + 1);
    }
  }

  void Month(std::size_t n, std::string& out) {
    if (n <= 2) {
      AppendNumber(out, date_.month, static_cast<int>(n));
    } else {
      out += n == 3 ? settings_.ShortMonthNames[date_.month - 1] : settings_.LongMonthNames[date_.month - 1];
    }
  }

  int Hour(bool twelveHour) const {
    if (!twelveHour) return time_.hour;
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    const int h = time_.hour % 12;
    return h == 0 ? 12 : h;
  }

  // "AM/PM" and "am/pm" keep their letter case, "A/P" one letter, "AMPM"
  // the locale's strings.
  bool AmPm(std::string_view pattern, std::size_t& i, std::string& out) const {
    const bool pm = time_.hour >= 12;
    if (StartsWithNoCase(pattern, i, "am/pm")) {
      const std::string_view word = pattern.substr(i + (pm ? 3 : 0), 2);
      out += word;
      i += 5;
      return true;
    }
    if (StartsWithNoCase(pattern, i, "a/p")) {
      out += pattern[i + (pm ? 2 : 0)];
      i += 3;
      return true;
    }
    if (StartsWithNoCase(pattern, i, "ampm")) {
      out += pm ? settings_.TimePMString : settings_.TimeAMString;
      i += 4;
      return true;
    }
    return false;
  }

  const DateParts& date_;
  const TimeParts& time_;
  double value_;
  const FormatSettings& settings_;
};

// An empty pattern works as "c", the short date followed by the long time unless that is midnight.
std::string Render(std::string_view pattern, double value, const FormatSettings& settings) {
  DateParts d;
  TimeParts t;
  if (!TryDecodeDateTime(value, d, t)) {
    throw EConvertError(FormatMessage(locale::msg::kInvalidValue, {FloatToStr(value, settings)}));
  }
  std::string out;
  DateFormatter(d, t, value, settings).Format(pattern.empty() ? std::string_view("c") : pattern, out);
  return out;
}

// ----- reading ------------------------------------------------------------------

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool TakeWord(std::string_view word) {
    // An empty locale string would match everywhere, so it is refused first.
    if (word.empty() || !StartsWithNoCase(text_, pos_, word)) return false;
    pos_ += word.size();
    return true;
  }
  // Up to 9 decimal digits; `digits` receives how many were read.
  bool Number(int& value, int& digits) {
    value = 0;
    digits = 0;
    // Nine digits are at most 999999999, which fits an int; a tenth stays unread.
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && digits < 9) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    return digits > 0;
  }
  std::size_t Pos() const { return pos_; }
  void Reset(std::size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The order of day, month and year in ShortDateFormat, e.g. "mdy".
std::string DateOrder(const std::string& format) {
  // The first appearance of each letter counts: "dd.MM.yyyy" gives "dmy". A format that lacks one
  // of the three falls back to "mdy".
  std::string order;
  for (char c : format) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos) {
      order += lower;
    }
  }
  return order.size() == 3 ? order : "mdy";
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

int ExpandYear(int year, const FormatSettings& settings) {
  const int current = CurrentYear();
  if (settings.TwoDigitYearCenturyWindow <= 0) return current / 100 * 100 + year;
  // With a window of 50 in 2024 the threshold is 1974: 74 becomes 1974, while 73 would be 1973 and
  // moves to 2073.
  const int threshold = current - settings.TwoDigitYearCenturyWindow;
  int full = threshold / 100 * 100 + year;
  if (full < threshold) full += 100;
  return full;
}

bool ScanDate(Scanner& in, double& out, const FormatSettings& settings) {
  int numbers[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    // Two numbers are enough, but a separator must be followed by a number: with '/' as separator,
    // "3/4" passes and "3/4/" fails.
    if (count > 0 && !in.Take(settings.DateSeparator)) break;
    if (!in.Number(numbers[count], digits[count])) return false;
    ++count;
  }
  if (count < 2) return false;
  const std::string order = DateOrder(settings.ShortDateFormat);
  int day = 0, month = 0, year = CurrentYear();
  bool twoDigitYear = false;
  if (count == 3) {
    for (int i = 0; i < 3; ++i) {
      if (order[i] == 'd') day = numbers[i];
      if (order[i] == 'm') month = numbers[i];
      if (order[i] == 'y') {
        year = numbers[i];
        // The number of digits written decides, not the value: 24 is expanded, 0024 stays year 24.
        twoDigitYear = digits[i] <= 2;
      }
    }
  } else {
    // With two numbers the year stays the current one, and only the order of day and month is
    // taken from the format.
    const bool dayFirst = order.find('d') < order.find('m');
    day = dayFirst ? numbers[0] : numbers[1];
    month = dayFirst ? numbers[1] : numbers[0];
  }
  if (twoDigitYear) year = ExpandYear(year, settings);
  return TryEncodeDate(year, month, day, out);
}

bool ScanAmPm(Scanner& in, const FormatSettings& settings, bool& pm) {
  if (in.TakeWord(settings.TimeAMString) || in.TakeWord("AM")) {
    pm = false;
    return true;
  }
  if (in.TakeWord(settings.TimePMString) || in.TakeWord("PM")) {
    pm = true;
    return true;
  }
  return false;
}

bool ScanTime(Scanner& in, double& out, const FormatSettings& settings) {
  int hour = 0, minute = 0, second = 0, ms = 0, digits = 0;
  // The hour alone is enough, so "7 PM" reads as 19:00; minutes, seconds and milliseconds are each
  // tried only after the part before them.
  if (!in.Number(hour, digits)) return false;
  if (in.Take(settings.TimeSeparator)) {
    if (!in.Number(minute, digits)) return false;
    if (in.Take(settings.TimeSeparator)) {
      if (!in.Number(second, digits)) return false;
      if (in.Take(settings.DecimalSeparator)) {
        // The digits count as milliseconds as written: ".5" is 5 ms.
        if (!in.Number(ms, digits) || digits > 3) return false;
      }
    }
  }
  in.SkipSpaces();
  bool pm = false;
  if (ScanAmPm(in, settings, pm)) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 before the 12 for PM is added, so 12 AM becomes 0 and 12 PM
    // stays 12.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  return TryEncodeTime(hour, minute, second, ms, out);
}

}  // namespace

std::string FormatDateTimePattern(std::string_view pattern, double value, const FormatSettings& settings) {
  return Render(pattern, value, settings);
}

std::string DateToStr(double value, const FormatSettings& settings) {
  return Render(settings.ShortDateFormat, value, settings);
}

std::string TimeToStr(double value, const FormatSettings& settings) {
  return Render(settings.LongTimeFormat, value, settings);
}

std::string DateTimeToStr(double value, const FormatSettings& settings) {
  // Render decodes the value again; this first decoding just tells whether the time is midnight
  // and can be left out.
  DateParts d;
  TimeParts t;
  if (!TryDecodeDateTime(value, d, t)) return Render("", value, settings);  // raises
  // Milliseconds do not count: the long time shows none.
  const bool midnight = t.hour == 0 && t.minute == 0 && t.second == 0;
  if (midnight) return Render(settings.ShortDateFormat, value, settings);
  return Render(settings.ShortDateFormat, value, settings) + " " + Render(settings.LongTimeFormat, value, settings);
}

std::string VariantDateToStr(double value, const FormatSettings& settings) {
  // A value whose whole part is 0, such as 0.25, counts as a time alone; 1.25 shows date and time.
  if (std::trunc(value) == 0) return TimeToStr(value, settings);
  return DateTimeToStr(value, settings);
}

bool TryStrToDate(std::string_view text, double& out, const FormatSettings& settings) {
  Scanner in(text);
  in.SkipSpaces();
  if (!ScanDate(in, out, settings)) return false;
  in.SkipSpaces();
  // Text left after the date makes the call fail although out already holds that date.
  return in.AtEnd();
}

bool TryStrToTime(std::string_view text, double& out, const FormatSettings& settings) {
  Scanner in(text);
  in.SkipSpaces();
  if (!ScanTime(in, out, settings)) return false;
  in.SkipSpaces();
  return in.AtEnd();
}

bool TryStrToDateTime(std::string_view text, double& out, const FormatSettings& settings) {
  Scanner in(text);
  in.SkipSpaces();
  const std::size_t start = in.Pos();
  double date = 0;
  // In "10:30" with '/' between date parts the scan ends after one number and ScanDate needs two,
  // so the whole text is read again as a time.
  if (!ScanDate(in, date, settings)) {
    in.Reset(start);
    return TryStrToTime(text, out, settings);
  }
  in.SkipSpaces();
  // Stays 0, which is midnight, when the text holds a date alone.
  double time = 0;
  if (!in.AtEnd()) {
    if (!ScanTime(in, time, settings)) return false;
    in.SkipSpaces();
    if (!in.AtEnd()) return false;
  }
  out = ComposeDateTime(date, time);
  return true;
}

}  // namespace kx
