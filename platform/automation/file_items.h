// The File and Folder objects of the FileSystemObject, and the Files and
// SubFolders collections of a folder.
#pragma once

#include <filesystem>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

// `path` (absolute, normalized) names an existing file (GetFile) or folder
// (GetFolder). The object follows its item when the script moves or
// renames it through the object.
ComPtr<IDispatch> MakeFileItem(const std::filesystem::path& path);
ComPtr<IDispatch> MakeFolderItem(const std::filesystem::path& path);

}  // namespace kx::automation
