// The host side of the contract: the IKXInterface that kxhost hands to
// every plug-in. It prints each DoAction on standard output and answers from
// a table (GetPluginDir, GetTempDir and the --answer texts).
#pragma once

#include <cstdio>
#include <map>
#include <mutex>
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

 private:
  void* FindInterface(REFIID iid) override;
  void WriteLine(const std::string& action, const std::string& parameters);

  const std::map<std::string, std::string> answers_;
  std::FILE* const out_;
  std::mutex outLock_;
};

}  // namespace kx::host
