/*
 * Turns date text in United States order into a date number and turns such numbers back into text.
 * Reading goes in two passes: the text is cut into numbers, words and separators, then those
 * pieces are sorted into date numbers, a month, time parts and an AM/PM mark, from which a day and
 * a time of day are encoded and joined. Writing decodes the number and formats its fields, and the
 * general form picks between the short date and the long time. Nothing is kept between calls.
 */
#include "platform/scriptcontrol/vbscript/vbs_dates.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/locale/date_calc.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"

namespace kx::vbs {

namespace {

// Index 0 is January, so a month number is always the index plus one. Both the reader and the
// writers rely on this order.
constexpr std::array<std::u16string_view, 12> kMonths{u"January", u"February", u"March",     u"April",
                                                      u"May",     u"June",     u"July",      u"August",
                                                      u"September", u"October", u"November", u"December"};
constexpr std::array<std::u16string_view, 7> kDays{u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                   u"Thursday", u"Friday", u"Saturday"};

// One piece of a date text: a number, a word, or a separator.
struct Piece {
  enum Kind { kNumber, kWord, kSep } kind;
  int number = 0;
  std::u16string word;
  char16_t sep = 0;
};

// Blanks, tabs and commas only end a piece and leave none behind, so "January 2, 2000" gives a
// word and two numbers. Words come out in lower case, which the later comparisons depend on.
std::vector<Piece> Split(std::u16string_view text) {
  std::vector<Piece> out;
  std::size_t i = 0;
  while (i < text.size()) {
    char16_t c = text[i];
    if (c == u' ' || c == u'\t' || c == u',') {
      ++i;
      continue;
    }
    if (c >= u'0' && c <= u'9') {
      long n = 0;
      while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Digits are dropped once the value reaches 100000, so a long run cannot overflow:
        // "12345678" is read as 123456. The loop still steps over the whole run, keeping it one
        // piece.
        if (n < 100000) n = n * 10 + (text[i] - u'0');
        ++i;
      }
      out.push_back({Piece::kNumber, static_cast<int>(n), {}, 0});
      continue;
    }
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      std::u16string word;
      while (i < text.size() && ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z')))
        word.push_back(text[i++]);
      out.push_back({Piece::kWord, 0, WideLowerCase(word), 0});
      continue;
    }
    out.push_back({Piece::kSep, 0, {}, c});
    ++i;
  }
  return out;
}

// Matches any prefix of at least three letters, so "sep", "sept" and "september" all give 9. Three
// letters are enough to tell the months apart, as with "mar" and "may". Returns 0 for no match;
// the word must already be in lower case.
int MonthOfWord(const std::u16string& word) {
  if (word.size() < 3) return 0;
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    std::u16string name = WideLowerCase(kMonths[m]);
    if (name.compare(0, word.size(), word) == 0) return static_cast<int>(m) + 1;
  }
  return 0;
}

// Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
int FullYear(int year, bool written2) {
  if (!written2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

// Returns false for text it cannot read and leaves out untouched then, as it is written only on
// the last step.
bool ParseDateText(std::u16string_view text, double& out) {
  std::vector<Piece> pieces = Split(text);
  if (pieces.empty()) return false;
  std::vector<int> dateNums;
  std::vector<bool> dateTwoDigit;
  int month = 0;
  int timeParts[3] = {0, 0, 0};
  int timeCount = 0;
  int ampm = 0;  // 1 AM, 2 PM
  bool inTime = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (p.kind == Piece::kNumber) {
      bool nextIsColon = i + 1 < pieces.size() && pieces[i + 1].kind == Piece::kSep && pieces[i + 1].sep == u':';
      bool prevIsColon = i > 0 && pieces[i - 1].kind == Piece::kSep && pieces[i - 1].sep == u':';
      // A number belongs to the time when a colon stands on either side of it. In "1/2/2000 10:30"
      // the first three numbers go to the date, 10 is caught by the colon after it and 30 by the
      // colon before it.
      if (nextIsColon || prevIsColon || inTime) {
        // A time still open here means the last number had a colon after it, so this one must
        // follow that colon directly; "10:/30" fails.
        if (!prevIsColon && inTime && timeCount > 0) return false;
        inTime = true;
        if (timeCount >= 3) return false;
        timeParts[timeCount++] = p.number;
      } else {
        dateNums.push_back(p.number);
        std::size_t digits = 0;
        // Judged by value, not by the digits written, so "05" and "5" both count as short years.
        dateTwoDigit.push_back(p.number < 100);
        (void)digits;
      }
      // A number without a colon after it closes the time, letting date numbers follow, as in
      // "10:30 1/2/2000".
      if (!nextIsColon) inTime = false;
    } else if (p.kind == Piece::kWord) {
      if (p.word == u"am" || p.word == u"a") ampm = 1;
      else if (p.word == u"pm" || p.word == u"p") ampm = 2;
      else if (int m = MonthOfWord(p.word)) {
        if (month) return false;
        month = m;
      } else {
        // A weekday name, or a prefix of three letters or more, is accepted but adds nothing to
        // the result. Any other word fails the parse.
        bool weekday = false;
        for (auto d : kDays)
          if (WideLowerCase(d).compare(0, p.word.size(), p.word) == 0 && p.word.size() >= 3) weekday = true;
        if (!weekday) return false;
      }
    } else if (p.sep != u'/' && p.sep != u'-' && p.sep != u':' && p.sep != u'.') {
      return false;
    }
  }
  double date = 0;
  bool haveDate = false;
  if (month) {
    // "January 2, 2000", "2 Jan 2000", "Jan 2000".
    if (dateNums.size() == 2) {
      int day = dateNums[0], year = dateNums[1];
      // A number above 31 cannot be a day, so "2000 Jan 2" has its two numbers exchanged.
      if (day > 31) std::swap(day, year);
      if (!TryEncodeDate(FullYear(year, year < 100), month, day, date)) return false;
    } else if (dateNums.size() == 1) {
      if (!TryEncodeDate(2000, month, dateNums[0], date)) return false;
    } else {
      return false;
    }
    haveDate = true;
  } else if (dateNums.size() == 3) {
    int a = dateNums[0], b = dateNums[1], c = dateNums[2];
    bool ok;
    if (a > 31) ok = TryEncodeDate(a, b, c, date);  // year-month-day
    else if (a > 12 && b <= 12) ok = TryEncodeDate(FullYear(c, dateTwoDigit[2]), b, a, date);
    else ok = TryEncodeDate(FullYear(c, dateTwoDigit[2]), a, b, date);
    if (!ok) return false;
    haveDate = true;
  } else if (dateNums.size() == 2) {
    // month/day of the current year is ambiguous for a fixed engine: use
    // month/year when the second is no day, else month/day of 2000.
    int a = dateNums[0], b = dateNums[1];
    // "5/1999" becomes May 1, 1999, and "5/6" becomes May 6, 2000.
    bool ok = b > 31 ? TryEncodeDate(FullYear(b, false), a, 1, date) : TryEncodeDate(2000, a, b, date);
    if (!ok) return false;
    haveDate = true;
  } else if (!dateNums.empty()) {
    // One loose number, or more than three, makes no date. With none at all the text may still be
    // a plain time.
    return false;
  }
  double time = 0;
  if (timeCount > 0 || ampm) {
    if (timeCount == 0) return false;
    int hour = timeParts[0];
    if (ampm) {
      if (hour < 1 || hour > 12) return false;
      // 12 AM is hour 0 and 12 PM stays 12, while other PM hours move up by 12, so 3 PM is 15.
      if (ampm == 1 && hour == 12) hour = 0;
      if (ampm == 2 && hour != 12) hour += 12;
    }
    if (!TryEncodeTime(hour, timeParts[1], timeParts[2], 0, time)) return false;
  } else if (!haveDate) {
    return false;
  }
  // A time without a date is returned alone, which puts it on day 0.
  out = haveDate ? ComposeDateTime(date, time) : time;
  return true;
}

namespace {

std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

bool Decode(double value, DateParts& d, TimeParts& t) { return TryDecodeDateTime(value, d, t); }

}  // namespace

std::u16string ShortDateText(double value) {
  DateParts d;
  TimeParts t;
  if (!Decode(value, d, t)) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d/%d", d.month, d.day, d.year);
  return Ascii(buf);
}

std::u16string LongTimeText(double value) {
  DateParts d;
  TimeParts t;
  if (!Decode(value, d, t)) return {};
  // Hours 0 and 12 both show as 12, and 15 shows as 3.
  int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour12, t.minute, t.second, t.hour < 12 ? "AM" : "PM");
  return Ascii(buf);
}

std::u16string ShortTimeText(double value) {
  DateParts d;
  TimeParts t;
  if (!Decode(value, d, t)) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return Ascii(buf);
}

std::u16string LongDateText(double value) {
  DateParts d;
  TimeParts t;
  if (!Decode(value, d, t)) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d, %d", d.day, d.year);
  // DayOfWeek counts from 1, the table from 0. It is asked only after the decode has succeeded.
  std::u16string out(kDays[static_cast<std::size_t>(DayOfWeek(value) - 1)]);
  out += u", ";
  out += kMonths[static_cast<std::size_t>(d.month - 1)];
  out += Ascii(buf);
  return out;
}

std::u16string DateText(double value) {
  // Truncation goes toward zero, so values between -1 and 1 all count as day 0 and print as a
  // time; 0 itself gives "12:00:00 AM".
  double whole = std::trunc(value);
  bool hasTime = value != whole;
  if (whole == 0 && hasTime) return LongTimeText(value);
  if (whole == 0 && !hasTime) return LongTimeText(value);
  if (!hasTime) return ShortDateText(value);
  return ShortDateText(value) + u" " + LongTimeText(value);
}

// The month must be 1 to 12, because the index is not checked here.
std::u16string MonthNameText(int month, bool abbreviate) {
  std::u16string name(kMonths[static_cast<std::size_t>(month - 1)]);
  return abbreviate ? name.substr(0, 3) : name;
}

std::u16string WeekdayNameText(int weekday, bool abbreviate) {
  std::u16string name(kDays[static_cast<std::size_t>(weekday - 1)]);
  return abbreviate ? name.substr(0, 3) : name;
}

}  // namespace kx::vbs
