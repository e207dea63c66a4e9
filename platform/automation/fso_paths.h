// Path names as the FileSystemObject and its items take them: "/" between
// parts, UTF-8 on disk, and the run-time error for each way an operation
// on them can fail.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/variant/variant.h"

namespace kx::automation {

// The path a script named. Error 5 for an empty name, 52 "Bad file name or
// number" for one holding a NUL character, which the system would cut there
// and so name another file. A trailing "/" is kept: "a.txt/" names no file.
std::filesystem::path FilePath(std::u16string_view text);
// The same for a folder, without the separators that end it ("a/b/" is
// "a/b"), so its parent and name are the ones the script meant.
std::filesystem::path FolderPath(std::u16string_view text);
// Whether a name ends with "/": a destination that must be a folder.
bool EndsWithSlash(std::u16string_view text);

// The absolute, normalized path an item object keeps (no trailing "/").
std::filesystem::path ItemPath(const std::filesystem::path& path);
Variant PathText(const std::filesystem::path& path);

// The name texts, taken apart without looking at the disk.
std::u16string_view WithoutTrailingSlash(std::u16string_view path);
std::u16string_view FileName(std::u16string_view path);
std::u16string_view ParentName(std::u16string_view path);
std::u16string_view Extension(std::u16string_view path);
std::u16string_view BaseName(std::u16string_view path);
std::u16string BuildPath(std::u16string_view folder, std::u16string_view name);

// What is there, following symbolic links; never raises.
bool IsFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);

// The run-time error for a failed system call: 76 for a missing path, 58
// for an existing one, 61 for a full disk, 70 for the rest of what the
// system refuses.
std::int32_t ErrorNumberOf(const std::error_code& error);
[[noreturn]] void FailWith(const std::error_code& error);

// The folder a new item goes into must exist (76).
void NeedParent(const std::filesystem::path& path);

}  // namespace kx::automation
