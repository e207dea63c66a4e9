// File helpers of Tambrel with the platform's rules: a text file is read
// as lines, and written with CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::tambrel {

// File paths are held in the file system's encoding (UTF-8) whatever the
// active code page is; text in the code page (a file name in
// Tambrel.config, a log entry) converts to and from it here.
std::string PathFromAnsi(std::string_view ansi);
std::string PathToAnsi(std::string_view path);

// True for an existing file that is not a folder.
bool FileExists(const std::string& path);

// The lines of a text file, split at CR LF, LF or CR; a UTF-8 byte-order
// mark is dropped. Nothing when the file is missing or cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);
// The lines joined, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The extension of the last path element with its dot ("" when none).
std::string ExtractFileExt(std::string_view path);
// `path` with its extension (if any) replaced by `extension`.
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// True when the text has a folder part, that is a '/' or '\\' anywhere
// (Linux has no drive letters).
bool HasFolderPart(std::string_view path);

// A text file open for writing, created anew. Lines end with CR LF. Each
// WriteLine or WriteLines goes to the file in one write of its own, with
// nothing held back in between: a process killed at any moment loses at
// most the entry being written. Write failures are ignored, as log files
// want it: the entry is lost (Close tells whether that happened).
class TextFile {
 public:
  // Creates (truncates) the file; IsOpen() tells whether that worked.
  explicit TextFile(const std::string& path);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  void WriteLine(std::string_view line);
  // Several lines in one write.
  void WriteLines(const std::vector<std::string>& lines);
  // Closes the file; false when anything written was lost.
  bool Close();

 private:
  void WriteAll(std::string_view bytes);

  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace kx::tambrel
