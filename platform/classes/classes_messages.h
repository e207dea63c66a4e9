// Every text that the general classes (lists, string lists, collections,
// components, persistent objects) show to a caller or a script, in one
// table, with the fillers that turn a pattern into a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx::classes::msg {

inline constexpr const char* kListIndex = "List index out of bounds (%d)";
inline constexpr const char* kDuplicateString = "String list does not allow duplicates";
inline constexpr const char* kSortedList = "Operation not allowed on sorted list";
inline constexpr const char* kAssign = "Cannot assign a %s to a %s";
inline constexpr const char* kAssignNil = "nil";  // the source name when there is none
inline constexpr const char* kDuplicateName = "A component named %s already exists";
inline constexpr const char* kInvalidName = "\"%s\" is not a valid component name";
inline constexpr const char* kOwnerCycle = "A component cannot own itself or one of its owners";
inline constexpr const char* kNotAnItemClass = "%s is not a collection item class";

// `index` as a position among `limit` entries; EListError "List index out
// of bounds" for any other index.
std::size_t CheckedListIndex(int index, int limit);

}  // namespace kx::classes::msg
