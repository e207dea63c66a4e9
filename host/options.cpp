/*
 * Turns the argument list into a HostOptions in one pass from left to right, with options and
 * libraries in any order. ParseOptions takes names from an ArgReader and ParseOption draws their
 * values from the same reader, so the position moves on for both. The two folders stay in local
 * strings until the loop ends, and only the last value given for each is made absolute. What
 * cannot be accepted throws UsageError, so no partial result gets out.
 */
#include "host/options.h"

#include <filesystem>

#include "host/messages.h"

namespace kx::host {

namespace {

// Walks the arguments; "--name=value" counts as "--name value".
class ArgReader {
 public:
  // Keeps a reference, so the vector must outlive the reader.
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // A pending value counts as unread input even after the last argument has been taken.
  bool Done() const { return pos_ >= args_.size() && !pending_; }

  // The next argument; splits "--name=value" and keeps the value pending.
  std::string Next() {
    if (pending_) {
      pending_ = false;
      return std::move(pendingValue_);
    }
    std::string arg = args_[pos_++];
    const auto eq = arg.find('=');
    // Only the first "=" splits, so "--answer=A=b" gives "--answer" and "A=b"; "-q=1" and a
    // library path with "=" in it stay whole.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      pendingValue_ = arg.substr(eq + 1);
      pending_ = true;
      arg.resize(eq);
    }
    return arg;
  }

  // The value of `option`: the pending "=value" or the next argument.
  std::string Value(const std::string& option, const char* what) {
    if (pending_) return Next();
    if (pos_ >= args_.size()) throw UsageError(FormatMessage(msg::kMissingArgument, {option, what}));
    return args_[pos_++];  // taken as it is, even when it looks like an option
  }

  // An option that takes no value must not get one through "=".
  void NoValue(const std::string& option) {
    if (pending_) throw UsageError(FormatMessage(msg::kUnexpectedValue, {option}));
  }

  // Everything after "--" is a library.
  std::vector<std::string> Rest() {
    std::vector<std::string> rest(args_.begin() + static_cast<std::ptrdiff_t>(pos_), args_.end());
    pos_ = args_.size();
    return rest;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t pos_ = 0;
  bool pending_ = false;
  std::string pendingValue_;
};

void AddAnswer(HostOptions& options, const std::string& assignment) {
  const auto eq = assignment.find('=');
  // The first "=" ends the action, so "A=b=c" answers "b=c" to A, and "A=" answers an empty text.
  // A repeated action keeps its last text.
  if (eq == std::string::npos || eq == 0) throw UsageError(FormatMessage(msg::kBadAnswer, {assignment}));
  options.answers[assignment.substr(0, eq)] = assignment.substr(eq + 1);
}

// Handles one option; false when `arg` is not an option kxhost knows.
bool ParseOption(const std::string& arg, ArgReader& in, HostOptions& options, std::string& pluginDir,
                 std::string& tempDir) {
  if (arg == "--plugin-dir") pluginDir = in.Value(arg, "a folder");
  else if (arg == "--temp-dir") tempDir = in.Value(arg, "a folder");
  else if (arg == "--language") options.language = in.Value(arg, "a language name");
  else if (arg == "--answer") AddAnswer(options, in.Value(arg, "ACTION=TEXT"));
  else if (arg == "--events") options.events.push_back({true, {}, {}, in.Value(arg, "a file name or \"-\"")});
  else if (arg == "--event") {
    // Two arguments have to follow, so "--event=TYPE" is refused before either is read.
    in.NoValue(arg);
    std::string type = in.Value(arg, "TYPE and DATA");
    std::string data = in.Value(arg, "TYPE and DATA");
    options.events.push_back({false, std::move(type), std::move(data), {}});
  } else {
    in.NoValue(arg);
    if (arg == "--identity") options.identityOnly = true;
    else if (arg == "--configure") options.configure = true;
    else if (arg == "-q" || arg == "--quiet") options.quiet = true;
    else if (arg == "-h" || arg == "--help") options.help = true;
    else return false;
  }
  return true;
}

}  // namespace

std::string AbsoluteFolder(const std::string& dir) {
  // Normalising works on the text alone and follows no symbolic links: in the folder /work,
  // "./plugins/" becomes "/work/plugins/", whose slash is then not doubled.
  std::string out = std::filesystem::absolute(dir).lexically_normal().string();
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

HostOptions ParseOptions(const std::vector<std::string>& args, const char* tmpdirEnv) {
  HostOptions options;
  std::string pluginDir = "./plugins/";
  // An empty $TMPDIR counts as unset.
  std::string tempDir = tmpdirEnv && *tmpdirEnv ? tmpdirEnv : "/tmp/";
  ArgReader in(args);
  while (!in.Done()) {
    const std::string arg = in.Next();
    if (arg == "--") {
      for (std::string& lib : in.Rest()) options.libraries.push_back(std::move(lib));
    } else if (arg.size() > 1 && arg[0] == '-') {
      if (!ParseOption(arg, in, options, pluginDir, tempDir))
        throw UsageError(FormatMessage(msg::kUnknownOption, {arg}));
    } else {
      // A lone "-" lands here too, since it is too short to be an option.
      options.libraries.push_back(arg);
    }
  }
  if (!options.help && options.libraries.empty()) throw UsageError(std::string(msg::kNoPlugins));
  options.pluginDir = AbsoluteFolder(pluginDir);
  options.tempDir = AbsoluteFolder(tempDir);
  return options;
}

}  // namespace kx::host
