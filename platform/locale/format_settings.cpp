// The locale settings: the English defaults and the reading of a C-library
// locale's date, time and number conventions.
#include "platform/locale/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace kx {

namespace {

bool NamesCLocale(std::string_view name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// A strftime pattern as our pattern letters. The locale's date (or time)
// separator becomes "/" (or ":") so that it follows the settings.
std::string FromStrftime(std::string_view in, char dateSep, char timeSep) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%' || i + 1 == in.size()) {
      if (in[i] == dateSep) {
        out += '/';
      } else if (in[i] == timeSep) {
        out += ':';
      } else if (in[i] == '"' || in[i] == '\'') {
        out += in[i] == '"' ? "'\"'" : "\"'\"";
      } else {
        out += in[i];
      }
      continue;
    }
    char c = in[++i];
    if (c == 'E' || c == 'O') {  // alternative-representation modifiers
      if (i + 1 == in.size()) break;
      c = in[++i];
    }
    switch (c) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "mm"; break;
      case 'y': out += "yy"; break;
      case 'Y': out += "yyyy"; break;
      case 'b': case 'h': out += "mmm"; break;
      case 'B': out += "mmmm"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'H': out += "hh"; break;
      case 'k': out += "h"; break;
      case 'I': out += "hh"; break;
      case 'l': out += "h"; break;
      case 'M': out += "nn"; break;
      case 'S': out += "ss"; break;
      case 'p': case 'P': out += "AMPM"; break;
      case 'T': out += "hh:nn:ss"; break;
      case 'R': out += "hh:nn"; break;
      case 'D': out += "mm/dd/yy"; break;
      case 'F': out += "yyyy/mm/dd"; break;
      case '%': out += '%'; break;
      default: break;  // time zones and the like have no letter of ours
    }
  }
  // Spaces that stood around dropped fields.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The first punctuation character between the fields of a strftime pattern.
char SeparatorOf(std::string_view pattern, char fallback) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%') {
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c != ' ' && c < 0x80 && !std::isalnum(c)) return static_cast<char>(c);
  }
  return fallback;
}

// ShortTimeFormat: the long one without its seconds.
std::string WithoutSeconds(std::string format) {
  for (std::string_view seconds : {":ss", ":s"}) {
    const auto at = format.find(seconds);
    if (at != std::string::npos) {
      format.erase(at, seconds.size());
      break;
    }
  }
  return format;
}

class LocaleHandle {
 public:
  explicit LocaleHandle(const char* name) : handle_(newlocale(LC_ALL_MASK, name, nullptr)) {}
  ~LocaleHandle() {
    if (handle_) freelocale(handle_);
  }
  LocaleHandle(const LocaleHandle&) = delete;
  LocaleHandle& operator=(const LocaleHandle&) = delete;

  bool Valid() const { return handle_ != nullptr; }
  std::string Info(nl_item item) const {
    const char* text = nl_langinfo_l(item, handle_);
    return text ? text : "";
  }

 private:
  locale_t handle_;
};

void ReadNames(const LocaleHandle& locale, FormatSettings& s) {
  static constexpr nl_item kMonths[] = {MON_1, MON_2, MON_3, MON_4, MON_5, MON_6,
                                        MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
  static constexpr nl_item kShortMonths[] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6,
                                             ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  static constexpr nl_item kDays[] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
  static constexpr nl_item kShortDays[] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
  for (int i = 0; i < 12; ++i) {
    if (auto name = locale.Info(kMonths[i]); !name.empty()) s.LongMonthNames[i] = name;
    if (auto name = locale.Info(kShortMonths[i]); !name.empty()) s.ShortMonthNames[i] = name;
  }
  for (int i = 0; i < 7; ++i) {
    if (auto name = locale.Info(kDays[i]); !name.empty()) s.LongDayNames[i] = name;
    if (auto name = locale.Info(kShortDays[i]); !name.empty()) s.ShortDayNames[i] = name;
  }
}

void ReadNumbers(const LocaleHandle& locale, FormatSettings& s) {
  if (const auto radix = locale.Info(RADIXCHAR); radix.size() == 1) s.DecimalSeparator = radix[0];
  const auto thousands = locale.Info(THOUSEP);
  s.ThousandSeparator = thousands.size() == 1 ? thousands[0] : (s.DecimalSeparator == ',' ? '.' : ',');
  // CRNCYSTR starts with '-' (symbol before), '+' (after) or '.' (in place
  // of the radix).
  if (const auto currency = locale.Info(CRNCYSTR); currency.size() > 1) s.CurrencyString = currency.substr(1);
}

// One byte of a monetary item; `fallback` when the locale leaves it open.
int MonetaryByte(const LocaleHandle& locale, nl_item item, int fallback) {
  const std::string value = locale.Info(item);
  if (value.empty()) return 0;  // the byte 0 reads as an empty text
  const auto byte = static_cast<unsigned char>(value[0]);
  return byte == 0x7F || byte == 0xFF ? fallback : byte;  // CHAR_MAX: not specified
}

// Where the currency string stands, in the platform's codes (see
// format_settings.h): before or after the amount, with or without a
// blank, and for negative amounts where the sign goes (C library codes 0
// parentheses, 1 before all, 2 after all, 3 before the symbol, 4 after it).
void ReadCurrency(const LocaleHandle& locale, FormatSettings& s) {
  const bool before = MonetaryByte(locale, P_CS_PRECEDES, 1) == 1;
  const bool blank = MonetaryByte(locale, P_SEP_BY_SPACE, 0) == 1;
  s.CurrencyFormat = (before ? 0 : 1) + (blank ? 2 : 0);
  static constexpr int kNegative[2][2][5] = {
      // symbol after the amount: no blank, blank
      {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},
      // symbol before the amount: no blank, blank
      {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},
  };
  const bool negBefore = MonetaryByte(locale, N_CS_PRECEDES, before ? 1 : 0) == 1;
  const bool negBlank = MonetaryByte(locale, N_SEP_BY_SPACE, blank ? 1 : 0) == 1;
  const int position = MonetaryByte(locale, N_SIGN_POSN, 1);
  if (position >= 0 && position <= 4) s.NegCurrFormat = kNegative[negBefore][negBlank][position];
  if (const int digits = MonetaryByte(locale, FRAC_DIGITS, 2); digits <= 18) s.CurrencyDecimals = digits;
}

void ReadDatesAndTimes(const LocaleHandle& locale, FormatSettings& s) {
  const std::string dateFormat = locale.Info(D_FMT);
  const std::string timeFormat = locale.Info(T_FMT);
  const std::string timeFormat12 = locale.Info(T_FMT_AMPM);
  s.TimeAMString = locale.Info(AM_STR);
  s.TimePMString = locale.Info(PM_STR);
  s.DateSeparator = SeparatorOf(dateFormat, s.DateSeparator);
  s.TimeSeparator = SeparatorOf(timeFormat, s.TimeSeparator);
  if (!dateFormat.empty()) s.ShortDateFormat = FromStrftime(dateFormat, s.DateSeparator, s.TimeSeparator);
  if (!timeFormat.empty()) {
    s.LongTimeFormat = FromStrftime(timeFormat, s.DateSeparator, s.TimeSeparator);
    s.ShortTimeFormat = WithoutSeconds(s.LongTimeFormat);
  }
  // Locales on the 12-hour clock say so in their time pattern.
  if (timeFormat.find("%p") == std::string::npos && timeFormat.find("%r") != std::string::npos &&
      !timeFormat12.empty()) {
    s.LongTimeFormat = FromStrftime(timeFormat12, s.DateSeparator, s.TimeSeparator);
    s.ShortTimeFormat = WithoutSeconds(s.LongTimeFormat);
  }
}

const char* ProcessLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}

}  // namespace

FormatSettings FormatSettings::English() {
  FormatSettings s;
  s.ShortDateFormat = "m/d/yyyy";
  s.LongDateFormat = "dddd, mmmm d, yyyy";
  s.ShortTimeFormat = "h:nn AMPM";
  s.LongTimeFormat = "h:nn:ss AMPM";
  s.DateSeparator = '/';
  s.TimeSeparator = ':';
  s.DecimalSeparator = '.';
  s.ThousandSeparator = ',';
  s.CurrencyString = std::string(1, '$');  // (a one-letter literal trips a false GCC 12 warning)
  s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  s.LongMonthNames = {"January", "February", "March", "April", "May", "June",
                      "July", "August", "September", "October", "November", "December"};
  s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.TimeAMString = "AM";
  s.TimePMString = "PM";
  s.TwoDigitYearCenturyWindow = 50;
  return s;
}

FormatSettings FormatSettings::FromLocale(const char* name) {
  FormatSettings s = English();
  if (!name || NamesCLocale(name)) return s;
  const LocaleHandle locale(name);
  if (!locale.Valid()) return s;
  ReadNames(locale, s);
  ReadNumbers(locale, s);
  ReadCurrency(locale, s);
  ReadDatesAndTimes(locale, s);
  return s;
}

FormatSettings& DefaultFormatSettings() {
  static FormatSettings settings = FormatSettings::FromLocale(ProcessLocaleName());
  return settings;
}

}  // namespace kx
