// Every text the standard module shows to a script, in one table.
#pragma once

#include <string_view>

namespace kx::sysrtti::msg {

inline constexpr std::string_view kNotAnInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view kInvalidFloatOp = "Invalid floating point operation";
inline constexpr std::string_view kFloatOverflow = "Floating point overflow";
inline constexpr std::string_view kFloatZeroDivide = "Floating point division by zero";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kArrayCreate = "Variant array cannot be created";
inline constexpr std::string_view kDateEncode = "Invalid argument to date encode";
inline constexpr std::string_view kTimeEncode = "Invalid argument to time encode";
// Format's, StrToFloat's and the date readers' texts are the platform's,
// in platform/format (format_text.h, text_to_value.h).

}  // namespace kx::sysrtti::msg
