/*
 * Starts a child with posix_spawn, its standard streams redirected to temporary files, waits for
 * it to end and reads back what it wrote. Because the streams are files and not pipes, a child can
 * write a lot to both outputs without blocking while the parent sits in waitpid.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/spawn_args.h"
#include "tests/support/temp_dir.h"

namespace kx::test {

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& input, const std::string& cwd) {
  TempFile in(input), out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.Path().c_str(), O_RDONLY, 0);
  // No O_CREAT is needed here: the TempFile objects above have already made the files, and they
  // remove them when this function returns.
  posix_spawn_file_actions_addopen(&actions, 1, out.Path().c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.Path().c_str(), O_WRONLY | O_TRUNC, 0);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // Writable copies, because SpawnPointers takes its strings by non-const reference. They must
  // stay unchanged until the spawn call has returned.
  std::vector<std::string> args = argv, vars = SpawnEnvironment(env);
  std::vector<char*> argp = SpawnPointers(args), envp = SpawnPointers(vars);
  pid_t pid = 0;
  // A bare name is looked up in PATH, as a shell would.
  const bool bareName = argv[0].find('/') == std::string::npos;
  const int rc = (bareName ? posix_spawnp : posix_spawn)(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (rc != 0) {
    // What a shell answers for a program it cannot start.
    result.exitCode = 127;
    result.err = "cannot start " + argv[0] + "\n";
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = out.Read();
  result.err = err.Read();
  return result;
}

}  // namespace kx::test
