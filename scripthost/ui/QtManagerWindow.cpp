/*
 * Puts the Qt form in front of a headless fallback. Show goes through EnsureForm, which builds the
 * application first and the form second, and remembers a failed attempt so that later calls
 * neither probe the display nor log again.
 */
#include "scripthost/ui/QtManagerWindow.h"

#include <cstdio>

#include "platform/text/message_format.h"
#include "scripthost/CLog.h"
#include "scripthost/PluginState.h"
#include "scripthost/ui/QtApplication.h"
#include "scripthost/ui/QtText.h"
#include "scripthost/ui/UiTexts.h"
#include "scripthost/ui/UnitForm.h"

namespace kx::tambrel::ui {

namespace {
constexpr std::int32_t kFailureLevel = 1;
}

TQtManagerWindow::TQtManagerWindow(const TPluginState& state) : state_(state), headless_(state) {}

// The members' deleters need the complete TForm1 and TQtApplication, which only this side
// includes.
TQtManagerWindow::~TQtManagerWindow() = default;

bool TQtManagerWindow::EnsureForm() {
  if (form_) return true;
  if (displayMissing_) return false;
  std::string problem;
  app_ = TQtApplication::Acquire(problem);
  if (!app_) {
    displayMissing_ = true;
    const QString line = FromUtf8(FormatMessage(msg::kNoDisplay, {problem}));
    if (state_.Log) state_.Log->Write(kFailureLevel, ToAnsi(line));
    std::fprintf(stderr, "tambrel: %s\n", line.toUtf8().constData());
    return false;
  }
  form_ = std::make_unique<TForm1>(state_);
  return true;
}

void TQtManagerWindow::RefreshList() {
  headless_.RefreshList();
  if (form_) form_->RefreshList();
}

void TQtManagerWindow::Show() {
  if (!EnsureForm()) {
    headless_.Show();
    return;
  }
  // The form's own change callback is installed only while it is open, so the rows are brought up
  // to date before showing.
  form_->RefreshList();
  if (form_->isVisible()) {
    form_->raise();
    form_->activateWindow();
  } else {
    form_->show();
  }
}

}  // namespace kx::tambrel::ui
