// Every text the standard module shows to a script, in one table.
#pragma once

#include <string_view>

namespace kx::sysrtti::msg {

inline constexpr std::string_view kNotAnInteger = "'%s' is not a valid integer value";
inline constexpr std::string_view kDateEncode = "Invalid argument to date encode";
inline constexpr std::string_view kTimeEncode = "Invalid argument to time encode";
// The math errors, "Out of memory" and the Variant array's texts are the
// platform's (variant::msg in platform/variant/var_errors.h); Format's,
// StrToFloat's and the date readers' are in platform/format (format_text.h,
// text_to_value.h).

}  // namespace kx::sysrtti::msg
