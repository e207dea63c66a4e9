// kxhost --configure with the real libtambrel.so: with a display the
// manager window stays open and live inside kxhost's event loop while
// events typed on standard input reach the scripts, and kxhost ends when
// the window is closed (by libkxwindowcloser.so, loaded after Tambrel, on
// the event "CloseWindows"); without one it runs as before. The display is
// Qt's offscreen platform, and a real X server when Xvfb is installed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace kx::tambrel::ui::test {
namespace {

using kx::test::ChildProcess;
using Environment = std::map<std::string, std::string>;

const std::string kId = "{D33A4C0E-D3E9-4043-B235-10D360E08F90}";
const std::string kShown = "DoAction\tPluginWindowShown\t" + kId;
const std::string kClosed = "DoAction\tPluginWindowClosed\t" + kId;
constexpr char kXvfb[] = "/usr/bin/Xvfb";

class KxhostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::test::WriteFile(dir_.File("Tambrel.config"),
                        "[0]\nName=Echo\nLanguage=JScript\nFileName=($PluginDir)/echo.js\nLogErr=0\n"
                        "AmountErrorsToStop=25\n");
    kx::test::WriteFile(dir_.File("echo.js"),
                        "function EventRaised(t, d) { KX.DoAction('Seen', t + ':' + d); return ''; }\n");
  }

  std::unique_ptr<ChildProcess> Host(const Environment& display) {
    // Under AddressSanitizer what the system's libraries keep is not ours
    // to report (the option is ignored by a normal build).
    Environment env = {{"DISPLAY", ""},
                       {"WAYLAND_DISPLAY", ""},
                       {"QT_QPA_PLATFORM", ""},
                       {"TMPDIR", "/tmp"},
                       {"LSAN_OPTIONS", "suppressions=" KX_UI_TEST_DIR "/system_leaks.supp"}};
    for (const auto& [name, value] : display) env[name] = value;
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{KX_KXHOST, "-q", "--plugin-dir", dir_.Slashed(), "--configure", "--events", "-",
                                 KX_TAMBREL_SO, KX_WINDOW_CLOSER_SO},
        env, dir_.File("stderr.txt"));
  }

  // The whole session with a display: the window opens, typed events reach
  // the script while it is open, CloseWindows closes it and kxhost ends
  // with standard input still open.
  void RunWithWindow(const Environment& display) {
    auto host = Host(display);
    ASSERT_TRUE(host->ReadUntil(kShown)) << Stderr();
    host->Write("Ping\t1\n");
    ASSERT_TRUE(host->ReadUntil("DoAction\tSeen\tPing:1")) << Stderr();
    host->Write("Ping\t2\n");
    ASSERT_TRUE(host->ReadUntil("DoAction\tSeen\tPing:2")) << Stderr();
    host->Write("CloseWindows\n");
    EXPECT_EQ(host->ReadLine(), "DoAction\tSeen\tCloseWindows:");
    EXPECT_EQ(host->ReadLine(), kClosed);
    ASSERT_TRUE(host->ReadUntil("DoAction\tSeen\tBeforeUnload:auto")) << Stderr();
    EXPECT_EQ(host->Wait(), 0) << Stderr();
    EXPECT_EQ(Stderr().find("нет дисплея"), std::string::npos) << Stderr();
  }

  std::string Stderr() const { return kx::test::ReadFile(dir_.File("stderr.txt")); }

  kx::test::TempDir dir_;
};

TEST_F(KxhostWindow, OffscreenWindowKeepsTheHostRunningUntilItCloses) {
  RunWithWindow({{"QT_QPA_PLATFORM", "offscreen"}});
}

TEST_F(KxhostWindow, WithoutADisplayEventsRunToTheEndOfInputAsBefore) {
  auto host = Host({});
  host->Write("Ping\t1\nCloseWindows\n");
  host->CloseInput();
  std::vector<std::string> seen;
  while (const auto line = host->ReadLine())
    if (line->rfind("DoAction\tPlugin", 0) == 0 || line->rfind("DoAction\tSeen", 0) == 0) seen.push_back(*line);
  EXPECT_EQ(host->Wait(), 0) << Stderr();
  EXPECT_EQ(seen, (std::vector<std::string>{"DoAction\tSeen\tPluginInit:auto", "DoAction\tSeen\tPing:1",
                                            "DoAction\tSeen\tCloseWindows:", "DoAction\tSeen\tBeforeUnload:auto"}));
  EXPECT_NE(Stderr().find("нет дисплея"), std::string::npos) << Stderr();
}

// A real X server: Xvfb on a display number it picks itself.
TEST_F(KxhostWindow, XServerWindowKeepsTheHostRunningUntilItCloses) {
  if (!std::filesystem::exists(kXvfb)) GTEST_SKIP() << "Xvfb is not installed";
  ChildProcess xvfb({kXvfb, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                    dir_.File("xvfb.txt"));
  const std::optional<std::string> number = xvfb.ReadLine();
  ASSERT_TRUE(number && !number->empty()) << kx::test::ReadFile(dir_.File("xvfb.txt"));
  RunWithWindow({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":" + *number}});
  xvfb.Signal(SIGTERM);  // it removes its socket and lock file itself
  xvfb.Wait();
}

}  // namespace
}  // namespace kx::tambrel::ui::test
