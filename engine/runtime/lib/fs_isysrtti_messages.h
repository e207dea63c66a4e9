// Every text the standard module shows to a script, in one table.
#pragma once

namespace kx::sysrtti::msg {

inline constexpr const char* kNotAnInteger = "'%s' is not a valid integer value";
inline constexpr const char* kInvalidFloatOp = "Invalid floating point operation";
inline constexpr const char* kFloatOverflow = "Floating point overflow";
inline constexpr const char* kFloatZeroDivide = "Floating point division by zero";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kArrayCreate = "Variant array cannot be created";
inline constexpr const char* kDateEncode = "Invalid argument to date encode";
inline constexpr const char* kTimeEncode = "Invalid argument to time encode";
// Format's, StrToFloat's and the date readers' texts are the platform's,
// in platform/format (format_text.h, text_to_value.h).

}  // namespace kx::sysrtti::msg
