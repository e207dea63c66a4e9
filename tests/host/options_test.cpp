/*
 * Checks how a kxhost argument list becomes a HostOptions, and which message a UsageError carries
 * when the list is refused. Each test calls ParseOptions with the arguments, program name left
 * out, and a temporary folder that may be null, then compares the resulting fields. No process is
 * started and no plug-in library is loaded, so the library names need not exist.
 */
#include "host/options.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx::host {
namespace {

// Relative folders are expected to resolve against the working directory, so it must not change
// between this initialiser and the tests.
const std::string kCwd = std::filesystem::current_path().string();

TEST(OptionsTest, FoldersAreAbsoluteAndEndInASlash) {
  struct Case {
    std::vector<std::string> args;
    const char* tmpdir;
    std::string pluginDir, tempDir;
  };
  // Null and empty tmpdir both fall back to /tmp/, and --temp-dir wins over a given tmpdir. Paths
  // are normalised as well: a/../b/ becomes b/ under the working directory, and /t// ends in a
  // single slash.
  const Case cases[] = {
      {{"p.so"}, nullptr, kCwd + "/plugins/", "/tmp/"},
      {{"p.so"}, "", kCwd + "/plugins/", "/tmp/"},
      {{"p.so"}, "/var/tmp", kCwd + "/plugins/", "/var/tmp/"},
      {{"--plugin-dir", "/opt/kx", "--temp-dir", "t", "p.so"}, "/x", "/opt/kx/", kCwd + "/t/"},
      {{"--plugin-dir=a/../b/", "--temp-dir=/t//", "p.so"}, nullptr, kCwd + "/b/", "/t/"},
  };
  for (const auto& c : cases) {
    const HostOptions o = ParseOptions(c.args, c.tmpdir);
    EXPECT_EQ(o.pluginDir, c.pluginDir) << c.args[0];
    EXPECT_EQ(o.tempDir, c.tempDir) << c.args[0];
  }
}

TEST(OptionsTest, EventsKeepTheirOrderAcrossBothOptions) {
  const HostOptions o = ParseOptions({"--event", "a", "1", "--events", "f.txt", "x.so", "--event", "b", "--x=y",
                                      "--events=-", "y.so"},
                                     nullptr);
  // Fatal on a mismatch, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(o.events.size(), 4u);
  EXPECT_FALSE(o.events[0].fromFile);
  EXPECT_EQ(o.events[0].type, "a");
  EXPECT_EQ(o.events[0].data, "1");
  EXPECT_TRUE(o.events[1].fromFile);
  EXPECT_EQ(o.events[1].path, "f.txt");
  EXPECT_EQ(o.events[2].data, "--x=y");  // an event's data is taken as it is
  EXPECT_EQ(o.events[3].path, "-");
  EXPECT_EQ(o.libraries, (std::vector<std::string>{"x.so", "y.so"}));
}

TEST(OptionsTest, FlagsAnswersAndLibraries) {
  // An answer splits at its first equals sign: a split at the last would leave an extra key "A=b"
  // in the map. The later A replaces the earlier one, and after "--" even a name starting with a
  // dash is a library.
  const HostOptions o = ParseOptions({"--identity", "--configure", "-q", "--language", "russian", "--answer",
                                      "A=b=c", "--answer", "Empty=", "--answer", "A=again", "--", "-odd.so"},
                                     nullptr);
  EXPECT_TRUE(o.identityOnly);
  EXPECT_TRUE(o.configure);
  EXPECT_TRUE(o.quiet);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.language, "russian");
  EXPECT_EQ(o.answers, (std::map<std::string, std::string>{{"A", "again"}, {"Empty", ""}}));
  EXPECT_EQ(o.libraries, std::vector<std::string>{"-odd.so"});
  EXPECT_EQ(ParseOptions({"p.so"}, nullptr).language, "english");
  EXPECT_TRUE(ParseOptions({"--help"}, nullptr).help);  // needs no library
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An answer may have empty text, as "Empty=" above, but not an empty action, so "=text" is
  // refused. Flags and the two-argument --event reject the "=" form that folder options accept.
  const Case cases[] = {
      {{}, "no plug-in library given"},
      {{"--identity"}, "no plug-in library given"},
      {{"--bogus", "p.so"}, "unknown option \"--bogus\""},
      {{"-x", "p.so"}, "unknown option \"-x\""},
      {{"p.so", "--plugin-dir"}, "option \"--plugin-dir\" needs a folder"},
      {{"p.so", "--event", "T"}, "option \"--event\" needs TYPE and DATA"},
      {{"p.so", "--events"}, "option \"--events\" needs a file name or \"-\""},
      {{"--answer", "noequals", "p.so"}, "--answer needs ACTION=TEXT, got \"noequals\""},
      {{"--answer", "=text", "p.so"}, "--answer needs ACTION=TEXT, got \"=text\""},
      {{"--identity=yes", "p.so"}, "option \"--identity\" takes no value"},
      {{"--event=T", "D", "p.so"}, "option \"--event\" takes no value"},
  };
  for (const auto& c : cases) {
    try {
      ParseOptions(c.args, nullptr);
      // Non-fatal, so the remaining rows still run. An exception of another type is not caught
      // here and fails the test.
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace kx::host
