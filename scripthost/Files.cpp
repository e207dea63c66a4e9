/*
 * Converts paths between the code page and UTF-8, takes extensions apart, and reads and writes
 * text files as raw bytes. Reading loads the whole file before splitting it. A TextFile owns one
 * descriptor until Close; its write methods build their full text first and pass it to WriteAll,
 * which records a failure for Close to report.
 */
#include "scripthost/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <iterator>

#include "platform/text/codepage.h"

namespace kx::tambrel {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

constexpr const char* kDelimiters = "/\\";
constexpr const char* kDotOrDelimiters = "./\\";
}  // namespace

std::string PathFromAnsi(std::string_view ansi) {
  if (ActiveCodePage().IsUtf8()) return std::string(ansi);
  return WideToUtf8(AnsiToWide(ansi));
}

std::string PathToAnsi(std::string_view path) {
  if (ActiveCodePage().IsUtf8()) return std::string(path);
  return WideToAnsi(Utf8ToWide(path));
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  // On Linux a folder can be opened for reading and only the read fails, so folders are turned
  // away first.
  if (!FileExists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  try {
    // These iterators read the stream buffer directly, so a read error can surface as an
    // exception.
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
  std::string_view rest(text);
  if (rest.substr(0, kUtf8Bom.size()) == kUtf8Bom) rest.remove_prefix(kUtf8Bom.size());
  std::vector<std::string> lines;
  // A break ends a line without starting another: "a\r\n\nb" gives "a", "" and "b", but "a\n"
  // gives just "a". An empty file gives an empty list, not nullopt.
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\r\n");
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string ExtractFileExt(std::string_view path) {
  // Looking for dots and delimiters together keeps a folder's dot out: "dir.d/run" stops at the
  // slash and has no extension, "a.tar.gz" gives ".gz".
  const std::size_t dot = path.find_last_of(kDotOrDelimiters);
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const std::size_t dot = path.find_last_of(kDotOrDelimiters);
  // `extension` brings its own dot: "a/run.js" with ".error.log" becomes "a/run.error.log".
  const std::size_t stem = dot != std::string_view::npos && path[dot] == '.' ? dot : path.size();
  return std::string(path.substr(0, stem)) + std::string(extension);
}

bool HasFolderPart(std::string_view path) {
  return path.find_first_of(kDelimiters) != std::string_view::npos;
}

TextFile::TextFile(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}

TextFile::~TextFile() { Close(); }

void TextFile::WriteAll(std::string_view bytes) {
  if (fd_ < 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A zero result counts as failure too, since retrying it could loop forever. Part of the entry
    // may already be in the file.
    if (n <= 0) {
      failed_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TextFile::WriteLine(std::string_view line) {
  std::string entry;
  entry.reserve(line.size() + 2);
  entry.append(line).append(kLineEnd);
  WriteAll(entry);
}

void TextFile::WriteLines(const std::vector<std::string>& lines) {
  std::string block;
  for (const std::string& line : lines) block.append(line).append(kLineEnd);
  WriteAll(block);
}

bool TextFile::Close() {
  // Also false when the file never opened or was closed before.
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return closed && !failed_;
}

}  // namespace kx::tambrel
