// kxhost --configure with a plug-in window open: the test plug-in, run with
// KX_TESTPLUGIN_WINDOW, reports a window from PluginConfigure, and kxhost
// raises the events inside its event loop until the window is reported
// closed, reading standard input line by line while it runs.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace kx::test {
namespace {

const std::string kId = "{4F1C2A7E-9B3D-4E6A-8C51-0D2E7F9A1B36}";
const std::string kShown = "DoAction\tPluginWindowShown\t" + kId;
const std::string kClosed = "DoAction\tPluginWindowClosed\t" + kId;

class WindowLoop : public ::testing::Test {
 protected:
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {KXHOST_PATH, "-q", "--configure"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(KXTESTPLUGIN_PATH);
    return std::make_unique<ChildProcess>(
        argv, std::map<std::string, std::string>{{"KX_TESTPLUGIN_LOG", log_.Path()}, {"KX_TESTPLUGIN_WINDOW", "1"}});
  }

  // The plug-in's calls from PluginConfigure on, without the identity ones.
  std::vector<std::string> CallsAfterConfigure() const {
    std::vector<std::string> calls;
    std::istringstream in(log_.Read());
    bool configured = false;
    for (std::string line; std::getline(in, line);) {
      configured = configured || line == "1 PluginConfigure";
      if (configured) calls.push_back(line);
    }
    return calls;
  }

  TempFile log_;
};

TEST_F(WindowLoop, TypedEventsArriveWhileTheWindowIsOpenAndClosingItEndsTheRun) {
  auto host = Start({"--events", "-"});
  ASSERT_TRUE(host->ReadUntil(kShown));
  // Each line is raised as soon as it is typed: the answer comes back while
  // standard input stays open.
  host->Write("hello\tworld\n");
  EXPECT_EQ(host->ReadLine(), "DoAction\thello\tworld");
  host->Write("second\r\n");
  EXPECT_EQ(host->ReadLine(), "DoAction\tsecond\t");
  // Closing the window ends the run with standard input still open; the
  // line after the close in the same write is not raised.
  host->Write("close-window\t\nlate\tx\n");
  EXPECT_EQ(host->ReadLine(), kClosed);
  EXPECT_EQ(host->Wait(), 0);
  EXPECT_EQ(CallsAfterConfigure(), (std::vector<std::string>{"1 PluginConfigure", "1 EventRaised hello",
                                                               "1 EventRaised second", "1 EventRaised close-window",
                                                               "1 BeforeUnload", "1 Destroyed"}));
}

TEST_F(WindowLoop, SourcesKeepTheirOrderAroundStandardInputAndASignalEndsTheWait) {
  auto host = Start({"--event", "first", "1", "--events", "-", "--event", "last", "2"});
  ASSERT_TRUE(host->ReadUntil(kShown));
  EXPECT_EQ(host->ReadLine(), "DoAction\tfirst\t1");
  host->Write("middle\t1\nunfinished");
  EXPECT_EQ(host->ReadLine(), "DoAction\tmiddle\t1");
  // The end of standard input ends its last line and lets the sources after
  // it run; the window is still open, so kxhost waits on.
  host->CloseInput();
  EXPECT_EQ(host->ReadLine(), "DoAction\tunfinished\t");
  EXPECT_EQ(host->ReadLine(), "DoAction\tlast\t2");
  host->Signal(SIGTERM);
  EXPECT_EQ(host->Wait(), 0);
  EXPECT_EQ(CallsAfterConfigure(),
            (std::vector<std::string>{"1 PluginConfigure", "1 EventRaised first", "1 EventRaised middle",
                                      "1 EventRaised unfinished", "1 EventRaised last", "1 BeforeUnload",
                                      "1 Destroyed"}));
}

}  // namespace
}  // namespace kx::test
