#include "scripthost/Files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace kx::tambrel {

namespace {
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr const char* kDelimiters = "/\\";
constexpr const char* kDotOrDelimiters = "./\\";
}  // namespace

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
  std::string_view rest(text);
  if (rest.substr(0, kUtf8Bom.size()) == kUtf8Bom) rest.remove_prefix(kUtf8Bom.size());
  std::vector<std::string> lines;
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
  const std::size_t dot = path.find_last_of(kDotOrDelimiters);
  if (dot == std::string_view::npos || path[dot] != '.') return {};
  return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const std::size_t dot = path.find_last_of(kDotOrDelimiters);
  const std::size_t stem = dot != std::string_view::npos && path[dot] == '.' ? dot : path.size();
  return std::string(path.substr(0, stem)) + std::string(extension);
}

bool HasFolderPart(std::string_view path) {
  return path.find_first_of(kDelimiters) != std::string_view::npos;
}

TextFile::TextFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

void TextFile::WriteLine(std::string_view line) {
  if (!file_) return;
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_.get()) != 2)
    failed_ = true;
}

bool TextFile::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_.release()) == 0;
  return closed && !failed_;
}

void TextFile::Flush() {
  if (file_) std::fflush(file_.get());
}

}  // namespace kx::tambrel
