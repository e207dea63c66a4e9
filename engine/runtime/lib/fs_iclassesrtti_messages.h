// The classes module's own messages (the class library's messages live in
// platform/classes/classes_messages.h).
#pragma once

namespace kx::classes_rtti::msg {

inline constexpr const char* kAbstractClass = "Cannot create an instance of an abstract class";
inline constexpr const char* kNilObject = "Member %s called on a nil object";
inline constexpr const char* kNotConstructed = "The %s was used before its constructor ran";
inline constexpr const char* kFreeDocumentRoot =
    "The root element of a document is freed with its document";
inline constexpr const char* kBadSeekOrigin = "Invalid stream seek origin (%d)";

}  // namespace kx::classes_rtti::msg
