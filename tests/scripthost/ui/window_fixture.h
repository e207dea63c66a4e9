// A plug-in folder with scripts, the plug-in object started on it as a
// host starts it, and its manager window shown on Qt's offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "scripthost/PluginState.h"
#include "scripthost/TambrelMain.h"
#include "scripthost/ui/FormAdd.h"
#include "scripthost/ui/UnitForm.h"
#include "test_support.h"

namespace kx::tambrel::ui::test {

using kx::tambrel::test::FakeHost;
using kx::tambrel::test::TempDir;
using kx::tambrel::test::WriteFile;

// Every script reports its loading and each event to the host, and fails
// on the event "Boom".
inline constexpr char kScript[] =
    "KX.DoAction('Loaded', '');\n"
    "function EventRaised(t, d) { KX.DoAction(t, d); if (t == 'Boom') undefinedThing(); }\n";

struct Entry {
  std::string name;
  std::string file;
  int errorLimit = 25;
  std::string language = "JScript";
};

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }
  void TearDown() override {
    if (started_) plugin_->BeforeUnload();
    ::unsetenv("QT_QPA_PLATFORM");
  }

  // Writes the scripts and the list, starts the plug-in and configures it.
  void Start(const std::vector<Entry>& entries) {
    std::string config;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      WriteFile(dir_.File(entries[i].file), kScript);
      config += "[" + std::to_string(i) + "]\nName=" + entries[i].name + "\nLanguage=" + entries[i].language +
                "\nFileName=" + entries[i].file + "\nAmountErrorsToStop=" + std::to_string(entries[i].errorLimit) +
                "\n";
    }
    WriteFile(dir_.File("Tambrel.config"), config);
    host_->answers["GetTempDir"] = dir_.Slashed() + "tmp/";
    kx::tambrel::test::fs::create_directories(dir_.File("tmp"));
    plugin_->PluginInit(host_.Get());
    started_ = true;
    plugin_->PluginConfigure(nullptr);
    ASSERT_NE(qApp, nullptr);
    form_ = FindTopLevel<TForm1>("Form1");
    ASSERT_NE(form_, nullptr);
    form_->SetFileOpener([this](const std::string& path) { opened_.push_back(path); });
  }

  template <typename Widget>
  static Widget* FindTopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == name && widget->isVisible()) return dynamic_cast<Widget*>(widget);
    return nullptr;
  }

  QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }
  QTableView* List() const { return form_->findChild<QTableView*>("ListView1"); }
  QString Cell(int row, int column) const { return List()->model()->index(row, column).data().toString(); }
  TScript& ScriptAt(std::size_t i) const { return *PluginState().ScriptHost->Scripts()[i]; }

  void Select(int row) { List()->selectRow(row); }
  void Click(const char* name);
  // Clicks `button` and, once the entry dialog is up, runs `drive` on it.
  void WithDialog(const char* button, const std::function<void(TForm2&)>& drive);
  void RaiseEvent(const char16_t* type) {
    const BStr eventType(type), data(u"");
    BStr result;
    plugin_->EventRaised(eventType.Get(), data.Get(), result.Out());
  }
  int HostCalls(const std::string& action) const {
    int count = 0;
    for (const auto& call : host_->calls) count += call.first == action;
    return count;
  }
  // The names of the row buttons that are enabled.
  std::vector<std::string> EnabledRowButtons() const;
  void SaveScreenshot(QWidget& widget, const std::string& name) const;

  TempDir dir_;
  ComPtr<FakeHost> host_{new FakeHost(dir_.Slashed())};
  ComPtr<IKXPlugIn> plugin_{new TKXTestPlugIn};
  bool started_ = false;
  TForm1* form_ = nullptr;
  std::vector<std::string> opened_;
};

}  // namespace kx::tambrel::ui::test
