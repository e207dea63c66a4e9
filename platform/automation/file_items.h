// The File and Folder objects of the FileSystemObject, and the Files and
// SubFolders collections of a folder.
#pragma once

#include <filesystem>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

// `path` must name an existing file (GetFile) or folder (GetFolder).
ComPtr<IDispatch> MakeFileItem(const std::filesystem::path& path);
ComPtr<IDispatch> MakeFolderItem(const std::filesystem::path& path);

}  // namespace kx::automation
