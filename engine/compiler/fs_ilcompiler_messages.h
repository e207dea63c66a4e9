// The compile-time messages of the syntax-tree compiler.
#pragma once

namespace kx::compiler::msg {

inline constexpr const char* kIdentRedeclared = "Identifier redeclared: ";
inline constexpr const char* kUnknownType = "Unknown type: ";
inline constexpr const char* kIncompatibleTypes = "Incompatible types";
inline constexpr const char* kLeftSide = "Left side cannot be assigned to";
inline constexpr const char* kForLoopVariable = "For loop variable must be numeric variable";
inline constexpr const char* kClassTypeRequired = "Class type required";
inline constexpr const char* kUndeclaredIdentifier = "Undeclared identifier: ";
inline constexpr const char* kIndexRequired = "Index required";
inline constexpr const char* kStringsNoMembers = "Strings doesn't have properties or methods";
inline constexpr const char* kNoDefaultProperty = "Class %s does not have a default property";
inline constexpr const char* kArrayTypeRequired = "Array type required";
inline constexpr const char* kNotEnoughParams = "Not enough actual parameters";
inline constexpr const char* kTooManyParams = "Too many actual parameters";
inline constexpr const char* kVariableRequired = "Variable required";

// Raised while the script runs, when a late-bound path meets a value with
// no members: the second slot is "Null", "nil" or "Empty".
inline constexpr const char* kMemberOfNothing = "Cannot access member '%s': the value is %s";
inline constexpr const char* kIndexOfNothing = "Cannot index: the value is %s";

}  // namespace kx::compiler::msg
