// The classes module's own messages (the class library's messages live in
// platform/classes/classes_messages.h).
#pragma once

#include <string_view>

namespace kx::classes_rtti::msg {

inline constexpr std::string_view kAbstractClass = "Cannot create an instance of an abstract class";
inline constexpr std::string_view kNilObject = "Member %s called on a nil object";
inline constexpr std::string_view kNotConstructed = "The %s was used before its constructor ran";
inline constexpr std::string_view kFreeDocumentRoot =
    "The root element of a document is freed with its document";
inline constexpr std::string_view kBadSeekOrigin = "Invalid stream seek origin (%d)";

}  // namespace kx::classes_rtti::msg
