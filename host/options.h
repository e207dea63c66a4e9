// Command line of kxhost (see the help text in messages.h).
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::host {

// One source of events, in command-line order: a single --event, or the
// lines of an --events file ("-" for standard input).
struct EventSource {
  bool fromFile = false;
  std::string type;  // --event
  std::string data;  // --event
  std::string path;  // --events
};

struct HostOptions {
  std::string pluginDir;  // absolute, ends in '/'
  std::string tempDir;    // absolute, ends in '/'
  std::string language = "english";
  bool identityOnly = false;
  bool configure = false;
  bool quiet = false;
  bool help = false;
  std::vector<EventSource> events;
  std::map<std::string, std::string> answers;
  std::vector<std::string> libraries;
};

// A command line kxhost cannot run: the message says why (exit code 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses argv[1..]; throws UsageError. `tmpdirEnv` is $TMPDIR (may be null).
HostOptions ParseOptions(const std::vector<std::string>& args, const char* tmpdirEnv);

// `dir` made absolute, with a trailing '/'.
std::string AbsoluteFolder(const std::string& dir);

}  // namespace kx::host
