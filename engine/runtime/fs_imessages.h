// Every text the runtime shows to a script or a host, in one table.
#pragma once

namespace kx::fs_msg {

inline constexpr const char* kEventHandlerNotProc = "Event handler must be a procedure";
inline constexpr const char* kStackOverflow = "Stack overflow";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kScriptStopped = "Script stopped";
inline constexpr const char* kOleError = "OLE error ";
inline constexpr const char* kOleTooManyArgs = "Too many arguments for an automation call";
inline constexpr const char* kBadDeclaration = "Invalid declaration: ";
inline constexpr const char* kSyntaxError = "Syntax error";
inline constexpr const char* kNotAFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kOleSource = "\r\nSource        ::  ";
inline constexpr const char* kOleDescription = "\r\nDescription ::  ";
inline constexpr const char* kOleHelpFile = "\r\nHelp File     ::  ";
inline constexpr const char* kNoLateBinding = "Late binding is not available";
inline constexpr const char* kNoCompiler = "No compiler is set for this script";

}  // namespace kx::fs_msg
