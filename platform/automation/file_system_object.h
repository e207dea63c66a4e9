// Scripting.FileSystemObject: path names, files and folders, and text
// streams. Names are UTF-8 file-system names with "/" between parts; text
// in files is in the platform code page.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

ComPtr<IDispatch> MakeFileSystemObject();

}  // namespace kx::automation
