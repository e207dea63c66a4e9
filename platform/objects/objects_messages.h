// The texts that the object table raises for a handle a script holds.
#pragma once

#include <string_view>

namespace kx::objects::msg {

inline constexpr std::string_view kDeadHandle = "Object handle %d does not name a live object";
inline constexpr std::string_view kWrongClass = "Object handle %d names a %s where a %s is expected";

}  // namespace kx::objects::msg
