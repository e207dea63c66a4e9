/*
 * Turns date fields from a script into text by encoding them as a date and a time, then formatting
 * both with the locale's patterns. Fields that cannot be encoded or shown give undefined.
 */
#include "platform/scriptcontrol/jscript_layer/date_locale_text.h"

#include <string>

#include "platform/exceptions.h"
#include "platform/locale/date_calc.h"
#include "platform/locale/date_text.h"
#include "platform/locale/format_settings.h"

namespace kx::jscript {

namespace {

enum LocaleTextKind { kDateTime = 0, kDate = 1, kTime = 2 };

std::string PatternOf(int kind, const FormatSettings& settings) {
  if (kind == kDate) return settings.LongDateFormat;
  if (kind == kTime) return settings.LongTimeFormat;
  return settings.LongDateFormat + " " + settings.LongTimeFormat;
}

}  // namespace

duk_ret_t NativeDateLocaleText(duk_context* ctx) {
  const int kind = duk_to_int(ctx, 0);
  int fields[6];
  for (duk_idx_t i = 0; i < 6; ++i) fields[i] = duk_to_int(ctx, i + 1);
  double date = 0;
  double time = 0;
  // Scripts count months from 0 and TryEncodeDate from 1, so December arrives as 11 and is encoded
  // as 12.
  if (!TryEncodeDate(fields[0], fields[1] + 1, fields[2], date) ||
      !TryEncodeTime(fields[3], fields[4], fields[5], 0, time)) {
    // Returning 0 from a native function hands undefined to the script.
    return 0;
  }
  const FormatSettings& settings = DefaultFormatSettings();
  std::string text;
  try {
    text = FormatDateTimePattern(PatternOf(kind, settings), ComposeDateTime(date, time), settings);
  } catch (const EConvertError&) {
    return 0;  // a date the locale's formats cannot show: the caller's plain form
  }
  duk_push_lstring(ctx, text.data(), text.size());
  return 1;
}

}  // namespace kx::jscript
