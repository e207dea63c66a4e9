#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

namespace msg {
constexpr const char* kCreateError = "Cannot create file \"%s\". %s";
}  // namespace msg

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsQuote(char c) { return c == '"' || c == '\''; }

// One pair of matching quotes around a value is not part of it.
std::string Unquote(std::string value) {
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// A value that reading would change (blanks at its ends, or quotes around
// it) is written inside quotes, so it reads back as it was written.
std::string QuoteIfNeeded(std::string_view value) {
  const bool blankEnds = !value.empty() && (static_cast<unsigned char>(value.front()) <= ' ' ||
                                            static_cast<unsigned char>(value.back()) <= ' ');
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  std::string out(value);
  if (blankEnds || quoted) out = '"' + out + '"';
  return out;
}

// A line break cannot live inside an INI line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

std::string FormatCreateError(const std::string& path, int error) {
  return FormatMessage(msg::kCreateError, {path, std::strerror(error)});
}

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string TempNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

const IniSection::Pair* IniSection::Find(std::string_view key) const {
  for (const Pair& pair : pairs_)
    if (AnsiSameText(pair.first, key)) return &pair;
  return nullptr;
}

std::string IniSection::Value(std::string_view key, std::string_view fallback) const {
  const Pair* pair = Find(key);
  return pair ? pair->second : std::string(fallback);
}

void IniSection::Set(std::string_view key, std::string_view value) {
  if (const Pair* pair = Find(key)) {
    const_cast<Pair*>(pair)->second = std::string(value);
    return;
  }
  pairs_.emplace_back(std::string(key), std::string(value));
}

// file    -> line { line }
// line    -> blank | ';' comment | '[' name ']' | key '=' value
// Lines before the first section and lines without '=' carry nothing.
IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::size_t length = close == std::string::npos ? std::string::npos : close - 1;
      file.sections_.emplace_back(Trim(std::string_view(line).substr(1, length)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || file.sections_.empty()) continue;
    const std::string key = Trim(std::string_view(line).substr(0, equals));
    IniSection& section = file.sections_.back();
    if (!section.HasKey(key))
      section.Set(key, Unquote(Trim(std::string_view(line).substr(equals + 1))));
  }
  return file;
}

IniFile IniFile::Load(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::string text;
  char buffer[4096];
  for (ssize_t n; fd.Get() >= 0 && (n = ::read(fd.Get(), buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};  // a folder, or a read error: nothing to read
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return Parse(text);
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const IniSection& section : sections_) names.push_back(section.Name());
  return names;
}

const IniSection* IniFile::FindSection(std::string_view name) const {
  for (const IniSection& section : sections_)
    if (AnsiSameText(section.Name(), name)) return &section;
  return nullptr;
}

IniSection* IniFile::FindSection(std::string_view name) {
  return const_cast<IniSection*>(std::as_const(*this).FindSection(name));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const IniSection* found = FindSection(section);
  return found ? found->Value(key, fallback) : std::string(fallback);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  IniSection* found = FindSection(section);
  if (!found) found = &sections_.emplace_back(OneLine(section));
  found->Set(OneLine(key), OneLine(value));
}

std::string IniFile::ToText() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += "[" + sections_[i].Name() + "]\r\n";
    for (const IniSection::Pair& pair : sections_[i].Pairs())
      out += pair.first + "=" + QuoteIfNeeded(pair.second) + "\r\n";
  }
  return out;
}

void IniFile::Save(const std::string& path) const {
  const std::string temp = TempNameFor(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.Get() < 0) throw EFCreateError(FormatCreateError(path, errno));
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) ::fchmod(fd.Get(), old.st_mode & 07777);
  const bool written = WriteAll(fd.Get(), ToText()) && ::fsync(fd.Get()) == 0;
  const int error = errno;
  if (!fd.Close() || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int failure = written ? errno : error;
    ::unlink(temp.c_str());
    throw EFCreateError(FormatCreateError(path, failure));
  }
}

}  // namespace kx
