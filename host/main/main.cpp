// kxhost: the substitute host for developing and testing plug-ins.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "host/messages.h"
#include "host/options.h"
#include "host/session.h"

int main(int argc, char** argv) {
  using namespace kx::host;
  HostOptions options;
  try {
    options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("TMPDIR"));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "kxhost: %s\nkxhost: %.*s\n", e.what(), static_cast<int>(msg::kTryHelp.size()),
                 msg::kTryHelp.data());
    return 2;
  } catch (const std::exception& e) {  // e.g. no current folder to make paths absolute
    std::fprintf(stderr, "kxhost: %s\n", e.what());
    return 1;
  }
  if (options.help) {
    std::fwrite(msg::kHelp.data(), 1, msg::kHelp.size(), stdout);
    return 0;
  }
  return TSession(options, stdout, stderr).Run();
}
