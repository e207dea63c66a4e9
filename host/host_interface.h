// The host side of the contract: the IKXInterface that kxhost hands to
// every plug-in. It prints each DoAction on standard output and answers from
// a table (GetPluginDir, GetTempDir and the --answer texts). It also counts
// the plug-in windows that the window notices (contract/KXPluginIntf.h)
// report open, for the event loop of --configure.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "contract/KXPluginIntf.h"
#include "platform/com/object_base.h"

namespace kx::host {

class THostInterface final : public ComObject<IKXInterface> {
 public:
  // `answers` maps action names (compared exactly) to answer texts, UTF-8;
  // lines go to `out`.
  THostInterface(std::map<std::string, std::string> answers, std::FILE* out)
      : answers_(std::move(answers)), out_(out) {}

  // May be called from any thread: plug-ins run scripts on threads of
  // their own. Never throws into the plug-in.
  void DoAction(BSTR action, BSTR parameters, BSTR* result) override;

  // How many plug-ins (by the ID of their notices) have a window open.
  std::size_t OpenWindows() const;
  // Called, on the thread of the notice, when the last open window closed.
  void SetOnLastWindowClosed(std::function<void()> call);

 private:
  void* FindInterface(REFIID iid) override;
  void WriteLine(const std::string& action, const std::string& parameters);
  void TrackWindow(const std::string& action, const std::string& pluginId);

  const std::map<std::string, std::string> answers_;
  std::FILE* const out_;
  std::mutex outLock_;
  mutable std::mutex windowLock_;
  std::set<std::string> openWindows_;
  std::function<void()> onLastWindowClosed_;
};

}  // namespace kx::host
