/*
 * Starts a program with pipes on its standard input and output and keeps the parent's ends.
 * ReadLine gathers output in `pending_` and cuts it into lines, and ReadUntil is built on it. Wait
 * collects the exit status and resets `pid_`, after which Signal and the destructor no longer
 * touch that process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include "tests/support/spawn_args.h"

namespace kx::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                           const std::string& errPath) {
  int input[2], output[2];
  // Close-on-exec keeps the parent's pipe ends out of the child, which would otherwise hold its
  // own input open and never see it end. The dup2 copies on 0 and 1 do not carry the flag.
  if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  if (!errPath.empty()) posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args = argv, vars = SpawnEnvironment(env);
  std::vector<char*> argp = SpawnPointers(args), envp = SpawnPointers(vars);
  const int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(output[1]);
  // The child's ends are closed in the parent by now; an open output[1] here would keep ReadLine
  // from ever seeing the end of the output.
  in_ = input[1];
  out_ = output[0];
  if (rc != 0) {
    ::close(in_);
    ::close(out_);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  // A child that exits while we write must not end the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    // A killed child stays a zombie until it is waited for.
    Wait();
  }
  CloseInput();
  if (out_ >= 0) ::close(out_);
}

void ChildProcess::Write(const std::string& text) {
  std::size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A child that has closed its input ends the writing quietly, and the rest of the text is
    // dropped.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void ChildProcess::CloseInput() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

std::optional<std::string> ChildProcess::ReadLine(int seconds) {
  // One deadline covers the whole line, so output that trickles in without an LF does not extend
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // One read can bring several lines; those left over are handed out before polling again.
    const auto end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{out_, POLLIN, 0};
    const int rc = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool ChildProcess::ReadUntil(const std::string& line, int seconds) {
  // Lines that do not match are used up, and the time limit starts afresh for each line.
  while (const auto next = ReadLine(seconds))
    if (*next == line) return true;
  return false;
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

}  // namespace kx::test
