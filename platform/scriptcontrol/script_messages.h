// The texts that the script control itself shows to a caller or a script,
// in one table, so they can be reviewed together and tests can name them.
// JScript's own error texts sit in the mapping tables of jscript_errors.cpp,
// next to the Duktape errors they replace.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com/types.h"

namespace kx::scriptcontrol::msg {

// --- ScriptError.Source -------------------------------------------------
inline constexpr std::string_view kJScriptCompileSource = "JScript compilation error";
inline constexpr std::string_view kJScriptRuntimeSource = "JScript runtime error";

// --- failures of the control itself -------------------------------------
// Language set to a name that no engine answers to.
inline constexpr std::int32_t kInvalidPropertyNumber = 380;
inline constexpr std::string_view kInvalidPropertyValue = "Invalid property value";
inline constexpr std::string_view kNoLanguage = "The Language property must be set first";
inline constexpr std::string_view kNullObject = "AddObject needs an object";
inline constexpr std::string_view kBadObjectName = "'%s' cannot name an object";
inline constexpr std::string_view kDuplicateObject = "An object named '%s' has been added already";
inline constexpr std::string_view kArgsNotArray =
    "The arguments must be a one-dimensional array of Variants";

// A fatal error inside the script engine gave its heap up.
// A fault in the engine's own JScript layer (a bug of ours, never of the script).
inline constexpr std::string_view kLayerFailed = "The JScript engine could not be set up: %s";
// Errors the engine's own helpers raise in scripts (JScript's texts).
inline constexpr std::string_view kIllegalAssignment = "Illegal assignment";
inline constexpr std::string_view kCantCreateObject = "Automation server can't create object";
inline constexpr std::string_view kNoSuchMember = "Object doesn't support this property or method";
inline constexpr std::string_view kClassNotFound = "File name or class name not found during Automation operation";
inline constexpr std::string_view kNotACollection = "Object not a collection";
inline constexpr std::string_view kEnumeratorExpected = "Enumerator object expected";
inline constexpr std::string_view kVbArrayExpected = "VBArray expected";
inline constexpr std::string_view kSubscriptOutOfRange = "Subscript out of range";
inline constexpr std::string_view kEngineBroken = "The script engine failed and cannot run this script any more";

// --- the script was stopped --------------------------------------------
// No JScript number exists for it: we use the low word of E_ABORT.
inline constexpr std::string_view kTimeout = "The script ran longer than its timeout and was stopped";

// --- texts of result codes ----------------------------------------------
// The text of an HRESULT as the platform's message table words it; empty
// for codes it does not know.
std::string_view HResultText(HRESULT code);

}  // namespace kx::scriptcontrol::msg
