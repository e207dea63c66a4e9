// The TextStream of Scripting.FileSystemObject: a text file open for
// reading, writing or appending, its text in the platform code page.
#pragma once

#include <filesystem>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

enum class StreamMode { kReading = 1, kWriting = 2, kAppending = 8 };

// Opens `path`; raises the run-time errors of the file system (53, 70, ...).
// A stream for writing starts the file empty, one for appending keeps it.
ComPtr<IDispatch> OpenTextStream(const std::filesystem::path& path, StreamMode mode);

}  // namespace kx::automation
