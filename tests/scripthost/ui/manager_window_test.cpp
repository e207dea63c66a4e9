// The manager window as the user meets it: row texts, which buttons each
// state enables, and what every button does to the scripts.
#include <QHeaderView>
#include <QTest>
#include <QWindow>

#include "scripthost/CScriptHost.h"
#include "window_fixture.h"

namespace kx::tambrel::ui::test {
namespace {

using ManagerWindow = WindowFixture;
using Buttons = std::vector<std::string>;

// The numbers here are the window's fixed layout in pixels, so a change to the form must be
// matched by a change to this table.
TEST_F(ManagerWindow, LayoutAsTheUserSeesIt) {
  Start({{"Alpha", "a.js"}});
  EXPECT_EQ(form_->windowTitle(), QString("Управление скриптами"));
  EXPECT_EQ(form_->size(), QSize(420, 205));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize()) << "not resizable";
  EXPECT_EQ(List()->geometry(), QRect(8, 8, 315, 153));
  EXPECT_EQ(List()->horizontalHeader()->sectionSize(0), 200);
  EXPECT_EQ(List()->horizontalHeader()->sectionSize(1), 90);
  EXPECT_EQ(List()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_EQ(List()->model()->headerData(0, Qt::Horizontal).toString(), QString("Скрипт"));
  EXPECT_EQ(List()->model()->headerData(1, Qt::Horizontal).toString(), QString("Состояние"));
  const struct {
    const char* name;
    const char* caption;
    QRect geometry;
  } buttons[] = {
      {"btStart", "Start", {335, 8, 75, 25}},          {"btStop", "Stop", {336, 40, 75, 25}},
      {"btReload", "Reload", {336, 72, 75, 25}},       {"btError", "Error", {336, 104, 75, 25}},
      {"btParam", "Param", {336, 136, 75, 25}},        {"btStartAll", "Start All", {8, 176, 75, 25}},
      {"btStopAll", "Stop All", {89, 176, 75, 25}},    {"btReloadAll", "Reload All", {170, 176, 75, 25}},
      {"btAdd", "+", {251, 176, 33, 25}},              {"btDelete", "-", {290, 176, 33, 25}},
      {"btClose", "Close", {336, 176, 75, 25}},
  };
  for (const auto& button : buttons) {
    // A missing button ends the test here, before the lines below would use a null pointer.
    ASSERT_NE(Button(button.name), nullptr) << button.name;
    EXPECT_EQ(Button(button.name)->text(), QString(button.caption));
    EXPECT_EQ(Button(button.name)->geometry(), button.geometry) << button.name;
    // Every caption fits its button in the chosen font.
    EXPECT_LE(Button(button.name)->fontMetrics().horizontalAdvance(button.caption), button.geometry.width() - 4);
  }
  // With a running script selected the picture shows row buttons in both states, enabled and
  // disabled.
  Select(0);
  SaveScreenshot(*form_, "manager_window");
}

TEST_F(ManagerWindow, RowTextsShowStateAndErrorCount) {
  // Each row ends in a different history; only Limited has a limit of one error, while the others
  // keep the default of 25.
  Start({{"Stopped", "s.js"}, {"Running", "r.js"}, {"Limited", "l.js", 1}, {"Clean", "c.js"}});
  RaiseEvent(u"Boom");  // one error each
  ScriptAt(0).Stop();
  // Sets the state directly, without pressing or calling Start, so that the second Boom reaches
  // this script and its count goes from 1 to 2.
  ScriptAt(0).SetState(TScriptState::ssRunning);
  // Limited went to the errors state on the first Boom, so this one leaves its count at 1 while
  // the other three reach 2.
  RaiseEvent(u"Boom");
  ScriptAt(0).Stop();
  // Stopping and starting a script that is not in the errors state keeps its errors, which is why
  // the row named Clean still expects a count of 2.
  ScriptAt(3).Stop();
  ScriptAt(3).Start();
  const struct {
    const char* name;
    const char* state;
  } rows[] = {{"Stopped", "Остановлен[2]"}, {"Running", "Работает[2]"}, {"Limited", "Ошибки[1]"}, {"Clean", "Работает[2]"}};
  ASSERT_EQ(List()->model()->rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Cell(row, 0), QString(rows[row].name));
    EXPECT_EQ(Cell(row, 1), QString(rows[row].state)) << row;
  }
}

TEST_F(ManagerWindow, EnablingRuleFollowsTheSelectedScriptsState) {
  // One script for each state: the limit of 1 lets a single Boom bring on the errors state, and
  // the unknown language makes the load fail.
  Start({{"Running", "r.js"}, {"Stopped", "s.js"}, {"Errors", "e.js", 1}, {"NotStarted", "n.js", 25, "NoSuchLanguage"}});
  ScriptAt(1).Stop();
  ScriptAt(2).EventRaised(u"Boom", u"");
  ASSERT_EQ(ScriptAt(2).State(), TScriptState::ssErrors);
  EXPECT_EQ(EnabledRowButtons(), Buttons{}) << "nothing selected";
  for (const char* always : {"btStartAll", "btStopAll", "btReloadAll", "btAdd", "btClose"})
    EXPECT_TRUE(Button(always)->isEnabled()) << always;
  // Indexed by row. The names must stand in the order in which EnabledRowButtons lists them,
  // because the vectors are compared element by element.
  const Buttons expected[] = {
      {"btStop", "btReload", "btParam"},
      {"btStart", "btReload", "btParam", "btDelete"},
      {"btStart", "btReload", "btError", "btParam", "btDelete"},
      {"btReload", "btError", "btParam", "btDelete"},  // the failed load is an error
  };
  for (int row = 0; row < 4; ++row) {
    Select(row);
    EXPECT_EQ(EnabledRowButtons(), expected[row]) << row;
  }
  // A change while shown reaches the window through the change callback.
  Select(0);
  // One error is far below the limit of 25, so the script stays running and btError is the one
  // button that joins the list, with no new selection made.
  ScriptAt(0).EventRaised(u"Boom", u"");
  EXPECT_EQ(EnabledRowButtons(), (Buttons{"btStop", "btReload", "btError", "btParam"}));
  EXPECT_EQ(Cell(0, 1), QString("Работает[1]"));
}

TEST_F(ManagerWindow, StartStopAndReloadTheSelectedScript) {
  Start({{"A", "a.js", 1}, {"B", "b.js"}});
  // With a limit of 1 this puts A into the errors state, from which btStart is enabled.
  ScriptAt(0).EventRaised(u"Boom", u"");
  Select(0);
  Click("btStart");
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssRunning);
  // Starting from the errors state empties the error list, so the count also leaves the row text
  // and btError goes grey.
  EXPECT_TRUE(ScriptAt(0).Errors().empty());
  EXPECT_EQ(Cell(0, 1), QString("Работает"));
  EXPECT_FALSE(Button("btError")->isEnabled());
  Click("btStop");
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssStopped);
  EXPECT_EQ(EnabledRowButtons(), (Buttons{"btStart", "btReload", "btParam", "btDelete"}));
  // The script reports Loaded from its top-level code, so one more call shows that the file was
  // run again. Counting from here leaves out the load made by Start.
  const int loads = HostCalls("Loaded");
  Click("btReload");
  EXPECT_EQ(HostCalls("Loaded"), loads + 1);
  // Reload was pressed on a stopped script, and it comes back running.
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssRunning);
  EXPECT_EQ(ScriptAt(1).State(), TScriptState::ssRunning) << "the other script is left alone";
}

TEST_F(ManagerWindow, AllButtonsWorkInListOrder) {
  Start({{"A", "a.js"}, {"B", "b.js"}});
  Click("btStopAll");
  EXPECT_EQ(Cell(0, 1), QString("Остановлен"));
  EXPECT_EQ(Cell(1, 1), QString("Остановлен"));
  Click("btStartAll");
  EXPECT_EQ(Cell(1, 1), QString("Работает"));
  // Drops the calls made by loading and starting, so the comparison below can be exact.
  host_->calls.clear();
  Click("btReloadAll");
  // Each script goes through unload, load and init before the next one begins; unloading both
  // first would give a different sequence.
  EXPECT_EQ(host_->calls, (std::vector<std::pair<std::string, std::string>>{{"BeforeUnload", "reload"},
                                                                           {"Loaded", ""},
                                                                           {"PluginInit", "reload"},
                                                                           {"BeforeUnload", "reload"},
                                                                           {"Loaded", ""},
                                                                           {"PluginInit", "reload"}}));
}

TEST_F(ManagerWindow, ReloadAllOnAnEmptyListChangesNothing) {
  // No entries means an empty configuration file, and the three list-wide buttons stay usable with
  // nothing to work on.
  Start({});
  Click("btReloadAll");
  Click("btStartAll");
  Click("btStopAll");
  EXPECT_EQ(List()->model()->rowCount(), 0);
  EXPECT_TRUE(PluginState().ScriptHost->Scripts().empty());
  EXPECT_EQ(EnabledRowButtons(), Buttons{});
}

TEST_F(ManagerWindow, ErrorWritesTheReportAndHandsItToTheOpener) {
  Start({{"A", "a.js"}});
  RaiseEvent(u"Boom");
  RaiseEvent(u"Boom");
  Select(0);
  Click("btError");
  // The fixture gives this tmp folder as the host's answer to GetTempDir, and the report is
  // written there.
  const std::string report = dir_.File("tmp/Tambrel.txt");
  // The opener set by the fixture only records the path, so no outside program is started.
  ASSERT_EQ(opened_, std::vector<std::string>{report});
  bool crLf = false;
  const auto lines = kx::tambrel::test::CrLfLines(kx::tambrel::test::ReadFile(report), &crLf);
  EXPECT_TRUE(crLf);
  // Each report takes 6 + 1 = 7 lines, so the first fills indexes 0 to 6 and the second 7 to 13.
  // EventType is the fifth line of a report, hence 4 and 4 + 7 = 11.
  ASSERT_EQ(lines.size(), 14u) << "two reports of six lines, each with an empty line";
  EXPECT_EQ(lines[0].rfind("Дата ", 0), 0u);
  EXPECT_EQ(lines[4], "EventType: Boom");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[11], "EventType: Boom");
  const std::string first = kx::tambrel::test::ReadFile(report);
  Click("btError");
  EXPECT_EQ(kx::tambrel::test::ReadFile(report), first) << "the second press overwrites with the same report";
  // Writing the report reads the errors without clearing them.
  EXPECT_EQ(ScriptAt(0).Errors().size(), 2u);
}

TEST_F(ManagerWindow, DeletingTheLastScriptSendsBeforeUnloadToItAlone) {
  Start({{"A", "a.js"}, {"B", "b.js"}});
  // btDelete is disabled for a running script, so it has to be stopped before the click can do
  // anything.
  ScriptAt(1).Stop();
  Select(1);
  host_->calls.clear();
  Click("btDelete");
  // Comparing the whole list shows two things: B still gets BeforeUnload although it was stopped,
  // and A gets no event at all.
  EXPECT_EQ(host_->calls, (std::vector<std::pair<std::string, std::string>>{{"BeforeUnload", "auto"}}));
  ASSERT_EQ(List()->model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 0), QString("A"));
  ScriptAt(0).Stop();
  Select(0);
  Click("btDelete");
  EXPECT_EQ(List()->model()->rowCount(), 0);
  // With the last row gone there is no selection left, so the row buttons are disabled again.
  EXPECT_EQ(EnabledRowButtons(), Buttons{});
}

TEST_F(ManagerWindow, CloseHidesAndForgetsTheSelection) {
  Start({{"A", "a.js"}});
  Select(0);
  Click("btClose");
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(EnabledRowButtons(), Buttons{});
  // Hidden, the window no longer follows the scripts; configure shows it again.
  ScriptAt(0).EventRaised(u"Boom", u"");
  // The form is hidden, not destroyed: `form_`, found once in Start, is still the window that
  // comes back here.
  plugin_->PluginConfigure(nullptr);
  EXPECT_TRUE(form_->isVisible());
  // The error raised while the window was hidden appears because the row is brought up to date
  // when it is shown.
  EXPECT_EQ(Cell(0, 1), QString("Работает[1]"));
  QTest::keyClick(form_, Qt::Key_Escape);
  EXPECT_FALSE(form_->isVisible());
}

// Every way the user closes the window tells the host, so a host that runs
// its loop for the window knows when to stop; destroying it does not.
TEST_F(ManagerWindow, ShowingAndClosingAreNoticesToTheHost) {
  using Notices = std::vector<std::pair<std::string, std::string>>;
  const std::string id = "{D33A4C0E-D3E9-4043-B235-10D360E08F90}";
  // Keeps only the window notices, since the scripts report their own events through the same list
  // of host calls.
  const auto notices = [this] {
    Notices out;
    for (const auto& call : host_->calls)
      if (call.first.rfind("PluginWindow", 0) == 0) out.push_back(call);
    return out;
  };
  Start({{"A", "a.js"}});
  EXPECT_EQ(notices(), (Notices{{"PluginWindowShown", id}}));
  plugin_->PluginConfigure(nullptr);  // already shown: raised, no new notice
  EXPECT_EQ(notices().size(), 1u);

  Click("btClose");
  plugin_->PluginConfigure(nullptr);
  QTest::keyClick(form_, Qt::Key_Escape);
  plugin_->PluginConfigure(nullptr);
  // A widget has a window handle only once its native window exists, so this is checked before the
  // handle is used.
  ASSERT_NE(form_->windowHandle(), nullptr);
  form_->windowHandle()->close();  // the close box
  EXPECT_FALSE(form_->isVisible());
  plugin_->PluginConfigure(nullptr);
  const Notices cycle = {{"PluginWindowShown", id}, {"PluginWindowClosed", id}};
  // Start shows the window once, then three closings (button, Escape, close box) are each followed
  // by a new showing: 1 + 3 * 2 = 7 notices, beginning and ending with Shown.
  EXPECT_EQ(notices(), (Notices{cycle[0], cycle[1], cycle[0], cycle[1], cycle[0], cycle[1], cycle[0]}));

  plugin_->BeforeUnload();  // with the window shown
  // TearDown calls BeforeUnload while this is true, and it has just been called here.
  started_ = false;
  // Still seven: unloading with the window shown adds no PluginWindowClosed.
  EXPECT_EQ(notices().size(), 7u);
}

}  // namespace
}  // namespace kx::tambrel::ui::test
