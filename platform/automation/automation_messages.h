// The texts the automation objects themselves show to a script, in one
// table, so they can be reviewed together and tests can name them. The
// run-time error texts are the table of automation_error.cpp.
#pragma once

#include <string_view>

namespace kx::automation::msg {

// --- the source of run-time errors, as the script engines show it -------
inline constexpr std::string_view kRunTimeSource = "VBScript runtime error";

// --- the Type of a File or Folder ------------------------------------------
inline constexpr std::string_view kFolderType = "File folder";
// A file without an extension; one with an extension is "TXT File" for .txt.
inline constexpr std::string_view kFileType = "File";
inline constexpr std::string_view kExtensionFileType = " File";

// --- GetTempName's prefix and suffix ------------------------------
inline constexpr std::string_view kTempNamePrefix = "rad";
inline constexpr std::string_view kTempNameSuffix = ".tmp";

}  // namespace kx::automation::msg
