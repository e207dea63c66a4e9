// The TextStream of Scripting.FileSystemObject: a text file open for
// reading, writing or appending. Its text is in the platform code page, or
// UTF-16 for the Unicode format.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

enum class StreamMode { kReading = 1, kWriting = 2, kAppending = 8 };

// The format argument of OpenTextFile and OpenAsTextStream. kCodePage
// (TristateFalse) reads and writes the code page as it is; kUnicode
// (TristateTrue) writes UTF-16 LE after a byte-order mark and reads UTF-16
// in the order its mark gives (LE without one); kDefault (TristateUseDefault)
// reads what a byte-order mark says (UTF-16 or UTF-8) and the code page
// otherwise, and appends in the encoding the file already has.
enum class StreamFormat { kCodePage = 0, kUnicode = -1, kDefault = -2 };

// The mode and format arguments as scripts pass them; error 5 for others.
StreamMode ModeOf(std::int32_t value);
StreamFormat FormatOf(std::int32_t value);

// Opens the file `path` (OpenTextFile): a missing one is made for writing
// or appending with `create`, and is error 53 otherwise. A stream for
// writing starts the file empty, one for appending keeps it.
ComPtr<IDispatch> OpenTextFileAt(const std::filesystem::path& path, StreamMode mode, bool create,
                                 StreamFormat format);
// Makes the file `path` (CreateTextFile): an existing one is emptied with
// `overwrite` and is error 58 otherwise.
ComPtr<IDispatch> CreateTextFileAt(const std::filesystem::path& path, bool overwrite, bool unicode);

}  // namespace kx::automation
