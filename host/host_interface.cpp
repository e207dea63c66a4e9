/*
 * Serves DoAction calls from plug-ins: each call is printed as one escaped line, then checked for
 * a window notice, then answered from a fixed table. Output and window state have separate locks,
 * so a slow write does not hold up window queries. The answer table is const and is read without a
 * lock.
 */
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

std::size_t THostInterface::OpenWindows() const {
  std::lock_guard<std::mutex> guard(windowLock_);
  return openWindows_.size();
}

void THostInterface::SetOnLastWindowClosed(std::function<void()> call) {
  std::lock_guard<std::mutex> guard(windowLock_);
  onLastWindowClosed_ = std::move(call);
}

// The callback is copied under the lock and called after its release, so it may call OpenWindows
// without deadlocking.
void THostInterface::TrackWindow(const std::string& action, const std::string& pluginId) {
  std::function<void()> lastClosed;
  {
    std::lock_guard<std::mutex> guard(windowLock_);
    if (action == kWindowShownAction) {
      // A set: a repeated notice for one ID counts once, and one close removes it.
      openWindows_.insert(pluginId);
    } else if (action == kWindowClosedAction && openWindows_.erase(pluginId) && openWindows_.empty()) {
      lastClosed = onLastWindowClosed_;
    }
  }
  if (lastClosed) lastClosed();
}

void THostInterface::DoAction(BSTR action, BSTR parameters, BSTR* result) {
  try {
    // The host is the outside world: its text is UTF-8, not the code page.
    const std::string name = WideToUtf8(action);
    const std::string text = WideToUtf8(parameters);
    WriteLine(name, text);
    TrackWindow(name, text);
    // A null result only skips the answer; the line is already printed and the window tracked.
    if (!result) return;
    const auto found = answers_.find(name);
    StoreBstr(result, Utf8ToWide(found == answers_.end() ? std::string() : found->second));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(msg::kPrefix.size()), msg::kPrefix.data(), e.what());
  }
}

}  // namespace kx::host
