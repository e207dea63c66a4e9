// Runs a program as a child process with extra environment variables and
// given standard input, and collects what it writes and its exit code.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kx::test {

// A file in the temporary folder that goes away with this object.
class TempFile {
 public:
  explicit TempFile(const std::string& content = {});
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }
  std::string Read() const;

 private:
  std::string path_;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally (a crash)
  std::string out;
  std::string err;
};

// `cwd` empty: the current folder.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                         const std::string& input = {}, const std::string& cwd = {});

}  // namespace kx::test
