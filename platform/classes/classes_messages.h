// Every text that the general classes (lists, string lists, collections,
// components, persistent objects) show to a caller or a script, in one
// table, with the fillers that turn a pattern into a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx::classes::msg {

inline constexpr std::string_view kListIndex = "List index out of bounds (%d)";
inline constexpr std::string_view kDuplicateString = "String list does not allow duplicates";
inline constexpr std::string_view kSortedList = "Operation not allowed on sorted list";
inline constexpr std::string_view kAssign = "Cannot assign a %s to a %s";
inline constexpr std::string_view kAssignNil = "nil";  // the source name when there is none
inline constexpr std::string_view kDuplicateName = "A component named %s already exists";
inline constexpr std::string_view kInvalidName = "\"%s\" is not a valid component name";
inline constexpr std::string_view kOwnerCycle = "A component cannot own itself or one of its owners";
inline constexpr std::string_view kNotAnItemClass = "%s is not a collection item class";
inline constexpr std::string_view kStreamRead = "Stream read error";
inline constexpr std::string_view kStreamWrite = "Stream write error";
// A file stream's open and create errors are text::msg::kOpenError and
// kCreateError, shared with INI files.

// `index` as a position among `limit` entries; EListError "List index out
// of bounds" for any other index.
std::size_t CheckedListIndex(int index, int limit);

}  // namespace kx::classes::msg
