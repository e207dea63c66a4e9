// The argument and environment vectors that posix_spawn takes, shared by
// the child-process runners.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kx::test {

// This process's environment with `extra` set (added or replaced).
std::vector<std::string> SpawnEnvironment(const std::map<std::string, std::string>& extra);
// Pointers into `strings`, ending with null; valid while `strings` lives.
std::vector<char*> SpawnPointers(std::vector<std::string>& strings);

}  // namespace kx::test
