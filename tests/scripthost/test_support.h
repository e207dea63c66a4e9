// Helpers of Tambrel's tests beyond tests/support: CR LF lines and a host
// that records what the plug-in asks of it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/codepage.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace kx::tambrel::test {

namespace fs = std::filesystem;

using kx::test::ReadFile;
using kx::test::TempDir;
using kx::test::WriteFile;

// Splits at CR LF; insists that every line ends with it.
inline std::vector<std::string> CrLfLines(const std::string& text, bool* allCrLf = nullptr) {
  std::vector<std::string> lines;
  bool ok = true;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      ok = false;
      lines.push_back(text.substr(start));
      break;
    }
    if (end == start || text[end - 1] != '\r') ok = false;
    lines.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r' ? 1 : 0)));
    start = end + 1;
  }
  if (allCrLf) *allCrLf = ok;
  return lines;
}

// A host that answers "GetPluginDir" with its folder and any other action
// with a canned answer, and records every call (UTF-8).
class FakeHost final : public ComObject<IKXInterface> {
 public:
  explicit FakeHost(std::string pluginDir) : pluginDir_(std::move(pluginDir)) {}

  void DoAction(BSTR action, BSTR parameters, BSTR* result) override {
    const std::string name = WideToUtf8(BstrView(action));
    const std::string params = WideToUtf8(BstrView(parameters));
    if (name == "GetPluginDir") {
      ++pluginDirCalls;
      StoreBstr(result, Utf8ToWide(pluginDir_));
      return;
    }
    calls.emplace_back(name, params);
    const auto answer = answers.find(name);
    StoreBstr(result, answer == answers.end() ? std::u16string() : Utf8ToWide(answer->second));
  }

  std::vector<std::pair<std::string, std::string>> calls;  // without GetPluginDir
  std::map<std::string, std::string> answers;
  int pluginDirCalls = 0;

 private:
  void* FindInterface(REFIID iid) override {
    return iid == IID_IKXInterface ? static_cast<IKXInterface*>(this) : nullptr;
  }

  std::string pluginDir_;
};

}  // namespace kx::tambrel::test
