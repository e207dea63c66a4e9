// Copying, moving and deleting files and folders, as the FileSystemObject
// and the File and Folder objects both do it. A destination that ends with
// "/" is a folder the item goes into under its own name.
#pragma once

#include <filesystem>
#include <string_view>

namespace kx::automation {

// Each returns where the item is now. `from` names an existing item.
std::filesystem::path CopyFileTo(const std::filesystem::path& from, std::u16string_view to, bool overwrite);
std::filesystem::path MoveFileTo(const std::filesystem::path& from, std::u16string_view to);
// A folder copied onto an existing folder merges into it; copying or
// moving a folder into itself is refused (5) before anything changes.
std::filesystem::path CopyFolderTo(const std::filesystem::path& from, std::u16string_view to, bool overwrite);
std::filesystem::path MoveFolderTo(const std::filesystem::path& from, std::u16string_view to);

// Without `force`, a read-only file (no write permission for its owner)
// is not deleted: 70, as for a file the system protects.
void DeleteFileAt(const std::filesystem::path& path, bool force);
void DeleteFolderAt(const std::filesystem::path& path, bool force);

// Renames the item in its folder (the Name property); returns the new path.
std::filesystem::path RenameItem(const std::filesystem::path& path, std::u16string_view name);

}  // namespace kx::automation
