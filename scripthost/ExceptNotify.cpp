#include "scripthost/ExceptNotify.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "scripthost/CLog.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

namespace {

constexpr int kMaxFrames = 64;

TLog* exceptionLog = nullptr;  // the notifier's one piece of state, with its symbols below

std::string Hex(std::uintptr_t value) {
  char text[2 + 2 * sizeof value + 1];
  std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(value));
  return text;
}

// A C++ symbol as the source writes it; any other name as it is.
std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(name);
}

std::string BaseName(const char* path) {
  const std::string text = path ? path : "?";
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The modules of this process with their symbols and line tables, read
// through libdw when a stack is to be written.
class Symbolizer {
 public:
  Symbolizer() : dwfl_(dwfl_begin(&kCallbacks)) {
    if (!dwfl_) return;
    dwfl_report_begin(dwfl_);
    const bool ok = dwfl_linux_proc_report(dwfl_, ::getpid()) == 0;
    dwfl_report_end(dwfl_, nullptr, nullptr);
    if (!ok) {
      dwfl_end(dwfl_);
      dwfl_ = nullptr;
    }
  }
  ~Symbolizer() {
    if (dwfl_) dwfl_end(dwfl_);
  }
  Symbolizer(const Symbolizer&) = delete;
  Symbolizer& operator=(const Symbolizer&) = delete;

  Dwfl_Module* ModuleOf(std::uintptr_t pc) const { return dwfl_ ? dwfl_addrmodule(dwfl_, pc) : nullptr; }

  // "module!function+offset file:line", as much of it as is known.
  std::string FrameText(std::uintptr_t pc) const {
    Dwfl_Module* module = ModuleOf(pc);
    if (!module) return "+" + Hex(pc);
    Dwarf_Addr base = 0;
    const char* file = nullptr;
    const char* name = dwfl_module_info(module, nullptr, &base, nullptr, nullptr, nullptr, &file, nullptr);
    std::string line = BaseName(file ? file : name) + "!";
    GElf_Off offset = 0;
    GElf_Sym symbol;
    if (const char* function = dwfl_module_addrinfo(module, pc, &offset, &symbol, nullptr, nullptr, nullptr))
      line += Demangled(function) + "+" + Hex(offset);
    else
      line += "+" + Hex(pc - base);
    if (Dwfl_Line* source = dwfl_module_getsrc(module, pc)) {
      int lineNo = 0;
      if (const char* path = dwfl_lineinfo(source, nullptr, &lineNo, nullptr, nullptr, nullptr))
        line += std::string(" ") + path + ":" + std::to_string(lineNo);
    }
    return line;
  }

 private:
  static constexpr Dwfl_Callbacks kCallbacks = {
      dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, nullptr};
  Dwfl* dwfl_;
};

// Reading the modules' debug information is the costly part of a notice:
// it is read once while the log is set and dropped with it.
std::unique_ptr<Symbolizer> symbolizer;

const Symbolizer& Symbols() {
  if (!symbolizer) symbolizer = std::make_unique<Symbolizer>();
  return *symbolizer;
}

}  // namespace

std::vector<std::string> CaptureStack() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  const Symbolizer& symbols = Symbols();
  // Frame 0 is this function; a return address is looked up one byte
  // back, inside the call that it returns from.
  std::vector<std::uintptr_t> pcs;
  for (int i = 1; i < count; ++i) pcs.push_back(reinterpret_cast<std::uintptr_t>(frames[i]) - 1);
  // The stack is cut below the plug-in's entry: the frames after the last
  // one in our own module are the host's, and say nothing about the
  // failure.
  const Dwfl_Module* own = symbols.ModuleOf(reinterpret_cast<std::uintptr_t>(&CaptureStack));
  std::size_t keep = pcs.size();
  if (own) {
    while (keep > 0 && symbols.ModuleOf(pcs[keep - 1]) != own) --keep;
  }
  std::vector<std::string> lines;
  lines.reserve(keep);
  for (std::size_t i = 0; i < keep; ++i) lines.push_back(symbols.FrameText(pcs[i]));
  return lines;
}

void SetExceptionLog(TLog* log) {
  exceptionLog = log;
  if (!log) symbolizer.reset();
}
TLog* ExceptionLog() { return exceptionLog; }

bool ExceptNotifyWanted() { return exceptionLog && exceptionLog->IsOpen() && exceptionLog->Admits(kLevelException); }

void ExceptNotify(const std::exception& error, const std::vector<std::string>& stack) {
  if (!exceptionLog) return;
  exceptionLog->WriteFmt(kLevelException, Ansi(msg::kLogException), {error.what()});
  for (const std::string& line : stack) exceptionLog->Write(kLevelException, line);
  exceptionLog->Write(kLevelException, "");
}

}  // namespace kx::tambrel
