// Runs a program as a child process with extra environment variables and
// given standard input, and collects what it writes and its exit code. The
// one way tests start programs: no shell, so arguments need no quoting.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kx::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally (a crash), 127 when it could not start
  std::string out;
  std::string err;
};

// argv[0] is the program's path, or a name to look up in PATH. `cwd` empty: the current folder.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                         const std::string& input = {}, const std::string& cwd = {});

}  // namespace kx::test
