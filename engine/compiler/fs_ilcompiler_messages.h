// The compile-time messages of the syntax-tree compiler.
#pragma once

#include <string_view>

namespace kx::compiler::msg {

inline constexpr std::string_view kIdentRedeclared = "Identifier redeclared: ";
inline constexpr std::string_view kUnknownType = "Unknown type: ";
inline constexpr std::string_view kIncompatibleTypes = "Incompatible types";
inline constexpr std::string_view kLeftSide = "Left side cannot be assigned to";
inline constexpr std::string_view kForLoopVariable = "For loop variable must be numeric variable";
inline constexpr std::string_view kClassTypeRequired = "Class type required";
inline constexpr std::string_view kUndeclaredIdentifier = "Undeclared identifier: ";
inline constexpr std::string_view kIndexRequired = "Index required";
inline constexpr std::string_view kStringsNoMembers = "Strings doesn't have properties or methods";
inline constexpr std::string_view kNoDefaultProperty = "Class %s does not have a default property";
inline constexpr std::string_view kArrayTypeRequired = "Array type required";
inline constexpr std::string_view kNotEnoughParams = "Not enough actual parameters";
inline constexpr std::string_view kTooManyParams = "Too many actual parameters";
inline constexpr std::string_view kVariableRequired = "Variable required";

// Raised while the script runs, when a late-bound path meets a value with
// no members: the second slot is "Null", "nil" or "Empty".
inline constexpr std::string_view kMemberOfNothing = "Cannot access member '%s': the value is %s";
inline constexpr std::string_view kIndexOfNothing = "Cannot index: the value is %s";

}  // namespace kx::compiler::msg
