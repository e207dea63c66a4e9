#include "scripthost/CLog.h"

#include <charconv>
#include <fstream>

#include "scripthost/Clock.h"

namespace kx::tambrel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The window is at the start; what follows are entries of the last session.
constexpr std::size_t kWindowBytes = 256;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// One decimal number after blanks and line ends; advances `rest` past it.
bool ReadNumber(std::string_view& rest, std::int32_t& out) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  const std::size_t skip = !rest.empty() && rest.front() == '+' ? 1 : 0;
  const auto [end, ec] = std::from_chars(rest.data() + skip, rest.data() + rest.size(), out);
  if (ec != std::errc()) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

}  // namespace

// window -> [BOM] {blank} number blank {blank} number [blank anything]
// number -> ['+' | '-'] digit {digit}     (32-bit)
// Blanks include line ends, so the two numbers may stand on two lines.
bool ReadLevelWindow(const std::string& path, std::int32_t& minLevel, std::int32_t& maxLevel) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[kWindowBytes];
  in.read(buffer, sizeof buffer);
  std::string_view rest(buffer, static_cast<std::size_t>(in.gcount()));
  if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
  std::int32_t low = 0, high = 0;
  if (!ReadNumber(rest, low) || rest.empty() || !IsBlank(rest.front()) || !ReadNumber(rest, high))
    return false;
  if (!rest.empty() && !IsBlank(rest.front())) return false;
  minLevel = low;
  maxLevel = high;
  return true;
}

TLog::TLog(const std::string& path) : TLog(ReadWindow(path), path) {}

// The window is read before the file is created anew.
TLog::TLog(Window window, const std::string& path)
    : minLevel_(window.min), maxLevel_(window.max), file_(path) {
  file_.WriteLine(std::to_string(minLevel_) + " " + std::to_string(maxLevel_));
}

TLog::Window TLog::ReadWindow(const std::string& path) {
  Window window;
  ReadLevelWindow(path, window.min, window.max);
  return window;
}

void TLog::Write(std::int32_t level, std::string_view text) {
  if (!Admits(level) || !IsOpen()) return;
  std::string line = DateTimeText(Now());
  line += ' ';
  line += std::to_string(level);
  line += ' ';
  line += text;
  file_.WriteLine(line);
}

void TLog::WriteFmt(std::int32_t level, std::string_view format, std::initializer_list<MessageArg> args) {
  if (!Admits(level) || !IsOpen()) return;
  Write(level, FormatMessage(format, args));
}

}  // namespace kx::tambrel
