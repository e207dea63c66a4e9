/*
 * Builds the string lists and null-terminated pointer arrays that the posix_spawn calls need.
 */
#include "tests/support/spawn_args.h"

extern char** environ;

namespace kx::test {

std::vector<std::string> SpawnEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Inherited variables named in `extra` are dropped here, so the child gets no duplicate: with
    // PATH in `extra`, "PATH=/bin" is skipped and the new value appended below.
    if (!extra.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> SpawnPointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace kx::test
