/*
 * Reads INI text into an ordered list of sections, looks values up ignoring case, and writes the
 * list back as bytes. Loading goes from raw bytes through the byte-order mark to text in the
 * active code page and then to the line parser; saving goes the other way and ends in a rename
 * over the old file. Sections and pairs sit in vectors in file order, and hash maps hold positions
 * in them, so the maps stay right only while entries are appended and not removed or moved.
 */
#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/codepage.h"
#include "platform/text/text_messages.h"

namespace kx {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kTempSuffix = ".tmp";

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
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
  // blanks.
  const bool blankEnds = !value.empty() && (static_cast<unsigned char>(value.front()) <= ' ' ||
                                            static_cast<unsigned char>(value.back()) <= ' ');
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  std::string out(value);
  // Double quotes serve even when the value holds some itself, as Unquote looks just at the first
  // and last character: 'a' is written as "'a'" and comes back with its single quotes.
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

// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  // Marks the descriptor as gone even when close fails, so the destructor cannot close a number
  // the process may have reused. Save needs the result, as it must know of a failed close before
  // it renames.
  bool Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// One call may take only part of the data or be interrupted by a signal, so the loop goes on with
// what is left. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a path names once its symbolic links are followed; the path
// itself when it is no link (or names nothing yet).
std::string FollowLinks(const std::string& path) {
  // The limit ends a circle of links, which is then reported as ELOOP.
  constexpr int kMaxLinks = 40;
  std::string target = path;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return target;
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = target.rfind('/');
    // A relative link counts from the folder that holds it: /etc/app/a.ini pointing to b.ini gives
    // /etc/app/b.ini.
    target = link.front() == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  throw EFCreateError(text::msg::FileError(text::msg::kCreateError, path, ELOOP));
}

// A file nobody may write to: the platform leaves such a file alone.
bool IsReadOnly(const struct stat& info, const std::string& path) {
  // The mode bits are tested first because access tells a privileged process that it may write
  // even a file of mode 0444.
  return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string ReadBytes(int fd, bool& ok) {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      return {};
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ok = true;
  return bytes;
}

// Builds each unit from two bytes: 41 00 little endian and 00 41 big endian both give U+0041.
// Decode has already refused an odd length, whose last byte the division would drop silently.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text;
}

std::string EncodeUtf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  auto put = [&](char16_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  put(u'\uFEFF');
  for (char16_t unit : text) put(unit);
  return bytes;
}

// UTF-8 bytes as text in the active code page.
std::string Utf8ToAnsi(std::string_view utf8) {
  if (ActiveCodePage().IsUtf8()) return std::string(utf8);
  return WideToAnsi(Utf8ToWide(utf8));
}

}  // namespace

// Scans the pairs while there is no index and asks the index afterwards. Both ways give the
// position of the first match, so callers do not notice the change at kIndexFrom.
std::size_t IniSection::Find(std::string_view key) const {
  if (index_.empty()) {
    for (std::size_t i = 0; i < pairs_.size(); ++i)
      if (AnsiSameText(pairs_[i].first, key)) return i;
    return kNone;
  }
  const auto found = index_.find(AnsiUpperCase(key));
  return found == index_.end() ? kNone : found->second;
}

std::string IniSection::Value(std::string_view key, std::string_view fallback) const {
  const std::size_t at = Find(key);
  return at == kNone ? std::string(fallback) : pairs_[at].second;
}

// The index is built in one go when the sixteenth pair arrives and then gains at most one entry
// per pair. Duplicates are not checked here; Set and AddIfMissing call Find first.
void IniSection::Append(std::string_view key, std::string_view value) {
  pairs_.emplace_back(std::string(key), std::string(value));
  if (pairs_.size() < kIndexFrom) return;
  if (index_.empty()) {
    // Index every pair, the first of each name winning.
    for (std::size_t i = 0; i < pairs_.size(); ++i) index_.try_emplace(AnsiUpperCase(pairs_[i].first), i);
    return;
  }
  index_.try_emplace(AnsiUpperCase(key), pairs_.size() - 1);
}

void IniSection::Set(std::string_view key, std::string_view value) {
  if (const std::size_t at = Find(key); at != kNone) {
    pairs_[at].second = std::string(value);
    return;
  }
  Append(key, value);
}

void IniSection::AddIfMissing(std::string_view key, std::string_view value) {
  if (Find(key) == kNone) Append(key, value);
}

// Adds a section even when the name exists already; the index keeps pointing to the first. The
// name is indexed before it is moved from, and the returned reference lasts only until the next
// section is added, which may reallocate the vector.
IniSection& IniFile::AddSection(std::string name) {
  index_.try_emplace(AnsiUpperCase(name), sections_.size());
  return sections_.emplace_back(std::move(name));
}

// file    -> line { line }
// line    -> blank | ';' comment | '[' name ']' | key '=' value
// Lines end with LF, CR LF or CR. Lines before the first section, lines
// without '=' and a '[' without its ']' carry nothing.
IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  IniSection* section = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string line = Trim(text.substr(0, end));
    const bool crlf = end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() &&
                      text[end + 1] == '\n';
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + (crlf ? 2 : 1));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Text after the first ']' is ignored. Without a ']' the pointer is left alone, so keys that
      // follow still go to the section before.
      if (close != std::string::npos) section = &file.AddSection(Trim(std::string_view(line).substr(1, close - 1)));
      continue;
    }
    // The first '=' splits the line, so a=b=c gives key a and value b=c. Trimming comes before
    // Unquote, so blanks inside the quotes survive.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || !section) continue;
    section->AddIfMissing(Trim(std::string_view(line).substr(0, equals)),
                          Unquote(Trim(std::string_view(line).substr(equals + 1))));
  }
  return file;
}

bool IniFile::Decode(std::string_view bytes, IniFile& out) {
  TextEncoding encoding = TextEncoding::kAnsi;
  std::string text;
  if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
    if (bytes.size() % 2 != 0) return false;
    const bool bigEndian = bytes.starts_with(kUtf16BeBom);
    encoding = bigEndian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
    text = WideToAnsi(DecodeUtf16(bytes.substr(2), bigEndian));
  } else if (bytes.starts_with(kUtf8Bom)) {
    encoding = TextEncoding::kUtf8Bom;
    text = Utf8ToAnsi(bytes.substr(kUtf8Bom.size()));
  } else {
    text = std::string(bytes);
  }
  // Parse returns a new document marked kAnsi, so the encoding has to be set after it.
  out = Parse(text);
  out.encoding_ = encoding;
  return true;
}

IniFile IniFile::Load(const std::string& path, IniReadStatus* status) {
  IniReadStatus found = IniReadStatus::kUnreadable;
  IniFile file;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    // The value of errno still belongs to open here. A folder can be opened for reading but fails
    // in ReadBytes, and so counts as kUnreadable.
    if (errno == ENOENT || errno == ENOTDIR) found = IniReadStatus::kMissing;
  } else {
    bool ok = false;
    const std::string bytes = ReadBytes(fd.Get(), ok);
    if (ok && Decode(bytes, file)) found = IniReadStatus::kRead;
    else file = IniFile();
  }
  if (status) *status = found;
  return file;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const IniSection& section : sections_) names.push_back(section.Name());
  return names;
}

const IniSection* IniFile::FindSection(std::string_view name) const {
  const auto found = index_.find(AnsiUpperCase(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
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
  if (!found) found = &AddSection(OneLine(section));
  found->Set(OneLine(key), OneLine(value));
}

std::string IniFile::ToText() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += '[';
    out += sections_[i].Name();
    out += "]\r\n";
    for (const IniSection::Pair& pair : sections_[i].Pairs()) {
      out += pair.first;
      out += '=';
      out += QuoteIfNeeded(pair.second);
      out += "\r\n";
    }
  }
  return out;
}

std::string IniFile::ToBytes() const {
  switch (encoding_) {
    case TextEncoding::kAnsi: break;
    case TextEncoding::kUtf8Bom: return std::string(kUtf8Bom) + WideToUtf8(AnsiToWide(ToText()));
    case TextEncoding::kUtf16Le: return EncodeUtf16(AnsiToWide(ToText()), false);
    case TextEncoding::kUtf16Be: return EncodeUtf16(AnsiToWide(ToText()), true);
  }
  return ToText();
}

// Keeps a fixed order: resolve links, refuse a read-only file, write and sync the temporary file,
// close it, then rename. The rename comes last because it is the step that replaces the old file.
// The temporary file lies beside the link's target, as a rename cannot cross file systems.
void IniFile::Save(const std::string& path) const {
  const std::string target = FollowLinks(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISREG(old.st_mode) && IsReadOnly(old, target))
    throw EFCreateError(text::msg::FileError(text::msg::kCreateError, path, EACCES));
  // One temporary name per file: what an interrupted write left there
  // goes now.
  const std::string temp = target + std::string(kTempSuffix);
  ::unlink(temp.c_str());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.Get() < 0) throw EFCreateError(text::msg::FileError(text::msg::kCreateError, path, errno));
  // A new file keeps the mode that 0666 and the umask give; a replaced one passes its permission
  // bits on.
  if (exists) ::fchmod(fd.Get(), old.st_mode & 07777);
  const bool written = WriteAll(fd.Get(), ToBytes()) && ::fsync(fd.Get()) == 0;
  // Saved now because Close may overwrite errno.
  const int error = errno;
  if (!fd.Close() || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
    // If the data was written, close or rename failed and errno still tells why; otherwise the
    // saved error of the write or sync counts. Both are read before unlink can change errno.
    const int failure = written ? errno : error;
    ::unlink(temp.c_str());
    throw EFCreateError(text::msg::FileError(text::msg::kCreateError, path, failure));
  }
}

}  // namespace kx
