// Every text the runtime shows to a script or a host, in one table.
#pragma once

#include <string_view>

namespace kx::runtime::msg {

inline constexpr std::string_view kEventHandlerNotProc = "Event handler must be a procedure";
inline constexpr std::string_view kStackOverflow = "Stack overflow";
inline constexpr std::string_view kScriptStopped = "Script stopped";
inline constexpr std::string_view kOleError = "OLE error ";
inline constexpr std::string_view kOleTooManyArgs = "Too many arguments for an automation call";
inline constexpr std::string_view kBadDeclaration = "Invalid declaration: ";
inline constexpr std::string_view kSyntaxError = "Syntax error";
inline constexpr std::string_view kOleSource = "\r\nSource        ::  ";
inline constexpr std::string_view kOleDescription = "\r\nDescription ::  ";
inline constexpr std::string_view kOleHelpFile = "\r\nHelp File     ::  ";
inline constexpr std::string_view kNoLateBinding = "Late binding is not available";
inline constexpr std::string_view kNoCompiler = "No compiler is set for this script";

// "Out of memory" is variant::msg::kOutOfMemory, the float reader's text
// format::msg::kNotAFloat (platform/variant, platform/format).

}  // namespace kx::runtime::msg
