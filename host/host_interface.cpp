#include "host/host_interface.h"

#include "host/escape.h"
#include "host/messages.h"
#include "platform/text/codepage.h"

namespace kx::host {

void* THostInterface::FindInterface(REFIID iid) {
  return iid == IID_IKXInterface ? static_cast<IKXInterface*>(this) : nullptr;
}

void THostInterface::WriteLine(const std::string& action, const std::string& parameters) {
  const std::string line = "DoAction\t" + EscapeField(action) + "\t" + EscapeField(parameters) + "\n";
  std::lock_guard<std::mutex> guard(outLock_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);  // a script author watching the output sees it at once
}

void THostInterface::DoAction(BSTR action, BSTR parameters, BSTR* result) {
  try {
    // The host is the outside world: its text is UTF-8, not the code page.
    const std::string name = WideToUtf8(action);
    WriteLine(name, WideToUtf8(parameters));
    if (!result) return;
    const auto found = answers_.find(name);
    StoreBstr(result, Utf8ToWide(found == answers_.end() ? std::string() : found->second));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(msg::kPrefix.size()), msg::kPrefix.data(), e.what());
  }
}

}  // namespace kx::host
