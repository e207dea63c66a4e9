// Conversions between numbers and text.
#include <string>
#include <string_view>

#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "engine/runtime/lib/fs_isysrtti_messages.h"
#include "platform/exceptions.h"
#include "platform/format/text_to_value.h"
#include "platform/locale/date_text.h"
#include "platform/locale/number_text.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx::sysrtti {
namespace {

[[noreturn]] void ThrowNotAnInteger(const std::string& text) {
  throw EConvertError(FormatMessage(msg::kNotAnInteger, {text}));
}

// The text in the form the platform's integer reader takes: leading
// blanks (code 32 only) are skipped and every hexadecimal prefix becomes
// "$". Empty when the text cannot be an integer because blanks or control
// characters follow the sign or the digits (the reader would allow them).
//   integer -> ' '* [sign] ( digits | ('$' | 'x' | 'X' | '0x' | '0X') hexdigits )
std::string Normalise(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  std::string out;
  if (text[i] == '+' || text[i] == '-') out += text[i++];
  auto isX = [&](std::size_t at) {
    return at < text.size() && (text[at] == 'x' || text[at] == 'X');
  };
  if (isX(i)) {
    out += '$';
    ++i;
  } else if (i < text.size() && text[i] == '0' && isX(i + 1)) {
    out += '$';
    i += 2;
  }
  std::string_view rest = text.substr(i);
  if (rest.empty() || static_cast<unsigned char>(rest.back()) <= ' ') return {};
  if (static_cast<unsigned char>(rest.front()) <= ' ') return {};
  out += rest;
  return out;
}

}  // namespace

std::int32_t StrToInt(const std::string& text) {
  std::int32_t value = 0;
  if (!TryStrToInt(Normalise(text), value)) ThrowNotAnInteger(text);
  return value;
}

std::int64_t StrToInt64(const std::string& text) {
  std::int64_t value = 0;
  if (!TryStrToInt64(Normalise(text), value)) ThrowNotAnInteger(text);
  return value;
}

Variant CallIntToStr(TfsMethodHelper& m) { return Variant(IntToStr(m.GetArgument(0).ToInt64())); }

Variant CallFloatToStr(TfsMethodHelper& m) {
  return Variant(FloatToStr(m.GetArgument(0).ToDouble(), DefaultFormatSettings()));
}

Variant CallDateToStr(TfsMethodHelper& m) {
  return Variant(DateToStr(m.GetArgument(0).ToDouble(), DefaultFormatSettings()));
}

Variant CallTimeToStr(TfsMethodHelper& m) {
  return Variant(TimeToStr(m.GetArgument(0).ToDouble(), DefaultFormatSettings()));
}

Variant CallDateTimeToStr(TfsMethodHelper& m) {
  return Variant(DateTimeToStr(m.GetArgument(0).ToDouble(), DefaultFormatSettings()));
}

Variant CallStrToInt(TfsMethodHelper& m) {
  return Variant::FromInteger(StrToInt(m.GetArgument(0).ToString()));
}

Variant CallStrToInt64(TfsMethodHelper& m) {
  return Variant::FromInt64(StrToInt64(m.GetArgument(0).ToString()));
}

Variant CallStrToFloat(TfsMethodHelper& m) {
  return Variant::FromDouble(StrToFloat(m.GetArgument(0).ToString(), DefaultFormatSettings()));
}

Variant CallStrToDate(TfsMethodHelper& m) {
  return Variant::FromDate(StrToDate(m.GetArgument(0).ToString(), DefaultFormatSettings()));
}

Variant CallStrToTime(TfsMethodHelper& m) {
  return Variant::FromDate(StrToTime(m.GetArgument(0).ToString(), DefaultFormatSettings()));
}

Variant CallStrToDateTime(TfsMethodHelper& m) {
  return Variant::FromDate(StrToDateTime(m.GetArgument(0).ToString(), DefaultFormatSettings()));
}

}  // namespace kx::sysrtti
