// The locale settings that text conversions of numbers and dates use: date
// and time patterns, separators, month and day names, AM/PM.
//
// Patterns use the platform's letters: d dd ddd dddd (day, names), m mm
// mmm mmmm (month, names), yy yyyy (year), h hh (hour), n nn (minute),
// s ss (second), z zzz (milliseconds), AM/PM and am/pm (12-hour clock with
// TimeAMString / TimePMString), "/" (DateSeparator), ":" (TimeSeparator),
// text in quotes verbatim.
#pragma once

#include <array>
#include <string>

namespace kx {

struct FormatSettings {
  std::string ShortDateFormat;
  std::string LongDateFormat;
  std::string ShortTimeFormat;
  std::string LongTimeFormat;
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
  std::string CurrencyString;
  // Where CurrencyString stands: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  // The same for negative amounts, 0 "($1)" to 15 "(1 $)" in the
  // platform's order; see platform/format/float_text.cpp.
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;
  std::array<std::string, 12> ShortMonthNames;
  std::array<std::string, 12> LongMonthNames;
  std::array<std::string, 7> ShortDayNames;  // Sunday first
  std::array<std::string, 7> LongDayNames;   // Sunday first
  std::string TimeAMString;
  std::string TimePMString;
  // The user's words for the Boolean values, used where a text is meant for
  // the user's locale rather than for a program. The C library's locales
  // carry no such words, so they stay English unless a caller sets them.
  std::string TrueBoolStr = "True";
  std::string FalseBoolStr = "False";
  // Two-digit years are read within this many years before now (0: the
  // current century).
  int TwoDigitYearCenturyWindow = 50;

  // The built-in English settings, used when the process has no locale:
  //   ShortDateFormat "m/d/yyyy"           LongDateFormat "dddd, mmmm d, yyyy"
  //   ShortTimeFormat "h:nn AMPM"          LongTimeFormat "h:nn:ss AMPM"
  //   DateSeparator '/'  TimeSeparator ':'  DecimalSeparator '.'
  //   ThousandSeparator ','  CurrencyString "$"  AM/PM "AM" / "PM"
  //   month and day names in English, TwoDigitYearCenturyWindow 50.
  static FormatSettings English();

  // Settings from the C library's locale named `name` (as in LANG), the
  // currency's places among them, with English values for anything that
  // locale does not say; English when
  // the locale is not installed.
  static FormatSettings FromLocale(const char* name);
};

// The process's settings: built once, on first use, from the locale in
// LC_ALL, LC_TIME or LANG when one of them names a locale other than "C" or
// "POSIX", otherwise English(). Tests may assign to it; conversions read it
// on every call.
FormatSettings& DefaultFormatSettings();

}  // namespace kx
