// Helpers of Tambrel's tests: a temporary folder, file reading, and a host
// that records what the plug-in asks of it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/codepage.h"

namespace kx::tambrel::test {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "kx-tambrel-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing '/', as the host reports plug-in folders.
  std::string Slashed() const { return path_.string() + "/"; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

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
