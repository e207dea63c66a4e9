// Text to floats and dates in the locale settings, raising EConvertError
// with the platform's messages on text that is none.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"

namespace kx {

namespace format::msg {
inline constexpr std::string_view kNotAFloat = "'%s' is not a valid floating point value";
inline constexpr std::string_view kNotADate = "'%s' is not a valid date";
inline constexpr std::string_view kNotATime = "'%s' is not a valid time";
inline constexpr std::string_view kNotADateTime = "'%s' is not a valid date and time";
}  // namespace format::msg

double StrToFloat(const std::string& text, const FormatSettings& settings);
double StrToDate(const std::string& text, const FormatSettings& settings);
double StrToTime(const std::string& text, const FormatSettings& settings);
double StrToDateTime(const std::string& text, const FormatSettings& settings);

// The picture language of platform/locale/date_text.h, under the name
// scripts know it by.
std::string FormatDateTime(std::string_view picture, double value, const FormatSettings& settings);

}  // namespace kx
