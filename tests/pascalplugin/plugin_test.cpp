// The plug-in object in-process, with a stand-in host: EventRaised never
// waits for the script, a burst of events uses no further threads, and
// the host reference goes in BeforeUnload.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "contract/KXPluginIntf.h"
#include "pascalplugin/morvaneImpl.h"
#include "platform/com/object_base.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/codepage.h"
#include "tests/support/temp_dir.h"
#include "tests/support/sanitizer.h"

namespace kx::morvane {
namespace {

namespace fs = std::filesystem;

// Records the actions; "Block" waits until the test opens the gate.
class TestHost final : public ComObject<IKXInterface> {
 public:
  // The action is recorded before any waiting, so a test can see a "Block" call arrive while it is
  // still being held. The result is stored only once the call is let through, so the script gets
  // no answer until then.
  void DoAction(BSTR action, BSTR parameters, BSTR* result) override {
    std::unique_lock guard(lock_);
    actions_.push_back(WideToUtf8(action) + "\t" + WideToUtf8(parameters));
    changed_.notify_all();
    // The wait gives up the lock, which lets Open and WaitFor run while a call is held here. The
    // predicate reads open_, so a "Block" that comes after Open passes straight through.
    if (BstrView(action) == u"Block") changed_.wait(guard, [this] { return open_; });
    StoreBstr(result, u"answer");
  }
  void Open() {
    std::lock_guard guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until `count` actions have arrived (or a generous while).
  std::vector<std::string> WaitFor(std::size_t count) {
    std::unique_lock guard(lock_);
    // When the time runs out, the list is returned as it stands, so a missing action shows up as a
    // failed comparison instead of a hung test. The list may also hold more than `count` entries.
    changed_.wait_for(guard, std::chrono::seconds(30), [&] { return actions_.size() >= count; });
    return actions_;
  }
  // Release returns the count that is left, so taking a reference and dropping it again reads the
  // count without changing it.
  ULONG Refs() { AddRef(); return Release(); }

 private:
  void* FindInterface(REFIID iid) override {
    return iid == IID_IKXInterface ? static_cast<IKXInterface*>(this) : nullptr;
  }
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> actions_;
  bool open_ = false;
};

int ThreadCount() {
  int n = 0;
  // Linux lists each thread of the process as one entry here. A thread may end during the walk, so
  // an entry that has gone by the time it is checked is not counted.
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) n += entry.exists() ? 1 : 0;
  return n;
}

class PluginObject : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "Plugins");
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // SetMessageSink hands back the sink it replaces, which TearDown needs. The lock lets messages
    // come from a thread other than the test's own.
    sink_ = SetMessageSink([this](std::string_view text) {
      std::lock_guard guard(boxLock_);
      boxes_.emplace_back(text);
    });
  }
  void TearDown() override {
    // The sink installed by SetUp captures this fixture, so it must be replaced before the fixture
    // is destroyed. Likewise the working directory has to leave the temporary folder before that
    // folder's owner goes.
    SetMessageSink(sink_);
    fs::current_path(previous_);
  }
  void WriteScript(const std::string& text) {
    std::ofstream(dir_ / "Plugins" / "script.txt", std::ios::binary) << text;
  }
  void Raise(IKXPlugIn& plugin, const std::u16string& type, const std::u16string& data) {
    BStr t(type), d(data), result(u"unchanged");
    plugin.EventRaised(t.Get(), d.Get(), result.Out());
    EXPECT_EQ(result.View(), u"unchanged");  // the result is left as it was
  }

  // Members are initialized in the order of declaration, so tempDir_ must stay ahead of dir_,
  // which is bound to its path.
  test::TempDir tempDir_{"kx-morvane-obj"};
  const fs::path& dir_ = tempDir_.Path();
  fs::path previous_;
  MessageSink sink_;
  std::mutex boxLock_;
  std::vector<std::string> boxes_;
};

TEST_F(PluginObject, EventRaisedReturnsBeforeTheScriptHasRun) {
  WriteScript(
      "function EventRaised(T, D: String): String;\nbegin\n  DoAction(T, D);\nend;\n"
      "begin DoAction('Block', '') end.");
  ComPtr<TestHost> host(new TestHost);
  ComPtr<IKXPlugIn> plugin(new TKXTestPlugIn);
  plugin->PluginInit(host.Get());
  // Once this returns, the main block is known to be inside the host, so the events below are
  // raised while the script cannot serve them. The entry is the action, a tab and the empty
  // parameters.
  EXPECT_EQ(host->WaitFor(1), std::vector<std::string>{"Block\t"});
  // The main block is held in the host; events still return at once.
  Raise(*plugin, u"First", u"1");
  Raise(*plugin, u"Second", u"2");
  // One action is already recorded, so this does not wait; a size of 1 shows that neither event
  // has reached the host.
  EXPECT_EQ(host->WaitFor(1).size(), 1u);
  host->Open();
  EXPECT_EQ(host->WaitFor(3), (std::vector<std::string>{"Block\t", "First\t1", "Second\t2"}));
  plugin->BeforeUnload();
  // The one reference left is the test's own `host` pointer.
  EXPECT_EQ(host->Refs(), 1u);  // the plug-in let go of the host
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PluginObject, ABurstOfEventsIsServedByTheOneWorker) {
  KX_SKIP_UNDER_THREAD_SANITIZER("counts the threads of the process");
  WriteScript(
      "var N: Integer;\nfunction EventRaised(T, D: String): String;\nbegin\n  N := N + 1;\n"
      "  if T = 'Last' then DoAction('count', IntToStr(N));\nend;\nbegin N := 0 end.");
  ComPtr<TestHost> host(new TestHost);
  ComPtr<IKXPlugIn> plugin(new TKXTestPlugIn);
  // Taken before PluginInit, so that the threads the plug-in starts fall into the difference
  // checked below.
  const int before = ThreadCount();
  plugin->PluginInit(host.Get());
  int most = 0;
  for (int i = 0; i < 100000; ++i) {
    Raise(*plugin, u"Burst", u"x");
    if (i % 1000 == 0) most = std::max(most, ThreadCount());
  }
  Raise(*plugin, u"Last", u"");
  // The script adds 1 before it compares the type, so "Last" counts itself: 100000 bursts + 1 =
  // 100001. A single dropped event would change the number.
  EXPECT_EQ(host->WaitFor(1), std::vector<std::string>{"count\t100001"});
  // The worker and the script stack it runs on.
  EXPECT_LE(most - before, 2);
  plugin->BeforeUnload();
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PluginObject, DescriptionFollowsTheLanguageExactly) {
  ComPtr<IKXPlugIn> plugin(new TKXTestPlugIn);
  // The match is by exact case: "russian" gets the Russian text, while "Russian" gets the English
  // one, as "english" does.
  const struct {
    const char16_t* language;
    const char16_t* description;
  } cases[] = {
      {u"russian", u"Плагин для управления KX при помощи скрипта."},
      {u"ukrainian", u"Плагин для управления KX при помощи скрипта."},
      {u"belarusian", u"Плагин для управления KX при помощи скрипта."},
      {u"Russian", u"Plugin for KX control by script"},
      {u"english", u"Plugin for KX control by script"},
  };
  for (const auto& c : cases) {
    BStr language(c.language), result;
    plugin->GetDescription(language.Get(), result.Out());
    EXPECT_EQ(result.View(), c.description);
  }
}

}  // namespace
}  // namespace kx::morvane
