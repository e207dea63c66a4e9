// A program running as a child process that a test talks to while it runs:
// lines written to its standard input, lines read from its standard output
// as they come. RunProcess (run_process.h) is for programs that only need
// their input up front.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kx::test {

class ChildProcess {
 public:
  // argv[0] is the program's path. Its standard error goes to `errPath`
  // (empty: inherited). Throws std::runtime_error when it cannot start.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& errPath = {});
  // Kills a child still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Write(const std::string& text);
  void CloseInput();
  // The next line of its output (without the LF), or nothing at the end of
  // the output or after `seconds` without one: a guard against a hung
  // child, not a measurement.
  std::optional<std::string> ReadLine(int seconds = 30);
  // Reads lines until one equals `line`; false at the end or the guard.
  bool ReadUntil(const std::string& line, int seconds = 30);
  // Waits for the exit: its code, -1 when a signal ended it.
  int Wait();
  void Signal(int signal);

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
};

}  // namespace kx::test
