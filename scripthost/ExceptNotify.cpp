#include "scripthost/ExceptNotify.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdio>

#include "scripthost/CLog.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

namespace {

constexpr int kMaxFrames = 64;

TLog* exceptionLog = nullptr;

std::string Hex(std::uintptr_t value) {
  char text[2 + 2 * sizeof value + 1];
  std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(value));
  return text;
}

std::string FrameText(void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fbase) return "+" + Hex(0) + " ?";
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line = "+" + Hex(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
  if (info.dli_sname && info.dli_saddr)
    line += std::string(" ") + info.dli_sname + "+" + Hex(at - reinterpret_cast<std::uintptr_t>(info.dli_saddr));
  return line;
}

}  // namespace

std::vector<std::string> CaptureStack() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  std::vector<std::string> lines;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) lines.push_back(FrameText(frames[i]));
  return lines;
}

void SetExceptionLog(TLog* log) { exceptionLog = log; }
TLog* ExceptionLog() { return exceptionLog; }

bool ExceptNotifyWanted() { return exceptionLog && exceptionLog->IsOpen() && exceptionLog->Admits(kLevelException); }

void ExceptNotify(const std::exception& error, const std::vector<std::string>& stack) {
  if (!exceptionLog) return;
  exceptionLog->WriteFmt(kLevelException, Ansi(msg::kLogException), {error.what()});
  for (const std::string& line : stack) exceptionLog->Write(kLevelException, line);
  exceptionLog->Write(kLevelException, "");
}

}  // namespace kx::tambrel
