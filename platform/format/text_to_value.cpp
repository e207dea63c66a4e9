/*
 * Turns text into floating-point and date-time numbers by handing one of the Try readers of the
 * locale code to a shared helper, together with the message that fits it, so a further conversion
 * needs just a matching reader and message.
 */
#include "platform/format/text_to_value.h"

#include "platform/exceptions.h"
#include "platform/locale/date_text.h"
#include "platform/locale/number_text.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

using Reader = bool (*)(std::string_view, double&, const FormatSettings&);

double Read(Reader read, std::string_view message, const std::string& text, const FormatSettings& settings) {
  double value = 0;
  // The reader may have written to value before it failed, so a false result must end in the throw
  // and not reach the return.
  if (!read(text, value, settings)) throw EConvertError(FormatMessage(message, {text}));
  return value;
}

}  // namespace

double StrToFloat(const std::string& text, const FormatSettings& settings) {
  return Read(&TryStrToFloat, format::msg::kNotAFloat, text, settings);
}
double StrToDate(const std::string& text, const FormatSettings& settings) {
  return Read(&TryStrToDate, format::msg::kNotADate, text, settings);
}
double StrToTime(const std::string& text, const FormatSettings& settings) {
  return Read(&TryStrToTime, format::msg::kNotATime, text, settings);
}
double StrToDateTime(const std::string& text, const FormatSettings& settings) {
  return Read(&TryStrToDateTime, format::msg::kNotADateTime, text, settings);
}

std::string FormatDateTime(std::string_view picture, double value, const FormatSettings& settings) {
  return FormatDateTimePattern(picture, value, settings);
}

}  // namespace kx
