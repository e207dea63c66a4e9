/*
 * Runs the script manager dialog. A click resolves the selected row to a script through the model,
 * acts on it, and, where something may have changed, ends in AfterChange, which brings rows,
 * selection and buttons back in line. While the window is open the registry's change callback
 * refreshes it too: FormShow installs that callback, FormClose and the destructor remove it. Each
 * way of closing passes through closeEvent, so FormClose is not bypassed.
 */
#include "scripthost/ui/UnitForm.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QUrl>
#include <cstdio>

#include "contract/KXPluginIntf.h"
#include "platform/text/ascii.h"
#include "platform/text/message_format.h"
#include "scripthost/CError.h"
#include "scripthost/CLog.h"
#include "scripthost/CScriptHost.h"
#include "scripthost/Messages.h"
#include "scripthost/PluginState.h"
#include "scripthost/ui/FormAdd.h"
#include "scripthost/ui/FormFont.h"
#include "scripthost/ui/QtText.h"
#include "scripthost/ui/ScriptListModel.h"
#include "scripthost/ui/UiTexts.h"

namespace kx::tambrel::ui {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr std::int32_t kFailureLevel = 1;

// Name, error log and limit always; language and file, and a reload, only
// when one of them changed.
void ApplyEntry(const TForm2& dialog, TScript& script) {
  script.SetName(ToAnsi(dialog.NameText()));
  script.SetLogErr(dialog.LogErrChecked());
  script.SetAmountErrorsToStop(dialog.ErrorLimit());
  if (SameIgnoringCase(dialog.LanguageText(), FromAnsi(script.Language())) &&
      SameIgnoringCase(dialog.FileText(), FromPath(script.StoredFileName())))
    return;
  // Load comes last, when the new file and the new language are both in place.
  script.SetFileName(ToPath(dialog.FileText()));
  script.SetLanguage(ToAnsi(dialog.LanguageText()));
  script.Load();
}

}  // namespace

TFileOpener DesktopOpener() {
  // fromLocalFile takes the path literally, so a space or "#" in it does not break the URL.
  // Whether the desktop could open the file is not reported back.
  return [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(FromPath(path))); };
}

TForm1::TForm1(const TPluginState& state) : state_(state), opener_(DesktopOpener()) {
  setObjectName("Form1");
  setWindowTitle(FromUtf8(msg::kManagerCaption));
  setFont(FormFont());
  // The controls sit at fixed coordinates inside this size: the right column ends at 336 + 75 =
  // 411 of 420, the bottom row at 176 + 25 = 201 of 205.
  setFixedSize(420, 205);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  BuildControls();
  // Nothing is selected yet, so the row buttons start disabled.
  ListView1SelectItem(std::nullopt);
}

// The callback captures this form, so it must be gone before the form is.
TForm1::~TForm1() { SetOnChange(false); }

// The dialog is the button's parent and deletes it; callers keep the pointer only for buttons they
// enable and disable later. The handler is called on this form at each click.
QPushButton* TForm1::AddButton(const char* name, std::string_view caption, int left, int top, int width,
                               void (TForm1::*handler)()) {
  auto* button = new QPushButton(FromUtf8(caption), this);
  button->setObjectName(name);
  button->setGeometry(left, top, width, kButtonHeight);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
  // one.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  return button;
}

void TForm1::BuildControls() {
  model_ = new TScriptListModel(state_, this);
  listView1_ = new QTableView(this);
  listView1_->setObjectName("ListView1");
  listView1_->setGeometry(8, 8, 315, 153);
  listView1_->setModel(model_);
  listView1_->setShowGrid(true);
  listView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView1_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView1_->verticalHeader()->hide();
  listView1_->verticalHeader()->setDefaultSectionSize(listView1_->fontMetrics().height() + 4);
  QHeaderView* columns = listView1_->horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Fixed);
  columns->setStretchLastSection(false);
  columns->setSectionsClickable(false);
  // 200 + 90 = 290 of the list's 315 pixels, which leaves 25 for the frame and a scroll bar.
  columns->resizeSection(0, 200);
  columns->resizeSection(1, 90);
  // Connected after setModel, since setting a model gives the view a new selection model.
  connect(listView1_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ListView1SelectItem(SelectedRow()); });

  btStart_ = AddButton("btStart", msg::kButtonStart, 335, 8, kButtonWidth, &TForm1::btStartClick);
  btStop_ = AddButton("btStop", msg::kButtonStop, 336, 40, kButtonWidth, &TForm1::btStopClick);
  btReload_ = AddButton("btReload", msg::kButtonReload, 336, 72, kButtonWidth, &TForm1::btReloadClick);
  btError_ = AddButton("btError", msg::kButtonError, 336, 104, kButtonWidth, &TForm1::btErrorClick);
  btParam_ = AddButton("btParam", msg::kButtonParam, 336, 136, kButtonWidth, &TForm1::btParamClick);
  AddButton("btStartAll", msg::kButtonStartAll, 8, 176, kButtonWidth, &TForm1::btStartAllClick);
  AddButton("btStopAll", msg::kButtonStopAll, 89, 176, kButtonWidth, &TForm1::btStopAllClick);
  AddButton("btReloadAll", msg::kButtonReloadAll, 170, 176, kButtonWidth, &TForm1::btReloadAllClick);
  AddButton("btAdd", msg::kButtonAdd, 251, 176, 33, &TForm1::btAddClick);
  btDelete_ = AddButton("btDelete", msg::kButtonDelete, 290, 176, 33, &TForm1::btDeleteClick);
  AddButton("btClose", msg::kButtonClose, 336, 176, kButtonWidth, &TForm1::btCloseClick);
}

// Single selection allows at most one row, so the front one is the selection.
std::optional<int> TForm1::SelectedRow() const {
  const QModelIndexList rows = listView1_->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return rows.front().row();
}

TScript* TForm1::SelectedScript() const {
  const std::optional<int> row = SelectedRow();
  return row ? model_->ScriptAt(*row) : nullptr;
}

void TForm1::ListView1SelectItem(std::optional<int> row) {
  // Everything goes off first, so no row, or a row the registry no longer has, leaves all six
  // disabled.
  for (QPushButton* button : {btStart_, btStop_, btReload_, btError_, btParam_, btDelete_}) button->setEnabled(false);
  const TScript* script = row ? model_->ScriptAt(*row) : nullptr;
  if (!script) return;
  const bool running = script->State() == TScriptState::ssRunning;
  // A script in any other state gets neither Start nor Stop, but can still be reloaded, edited and
  // deleted.
  const bool startable = script->State() == TScriptState::ssStopped || script->State() == TScriptState::ssErrors;
  btStart_->setEnabled(startable);
  btStop_->setEnabled(running);
  btReload_->setEnabled(true);
  btParam_->setEnabled(true);
  btDelete_->setEnabled(!running);
  btError_->setEnabled(!script->Errors().empty());
}

void TForm1::RefreshList() {
  // rowCount gives the number last told to the view, so it must be read before SetRowCount
  // replaces it.
  const int before = model_->rowCount();
  model_->SetRowCount();
  // Rows that went may have taken the selected script with them: a
  // selection by index would now point at another one.
  if (model_->rowCount() < before) listView1_->clearSelection();
  // A script can change state while the selection stays the same, and then no selectionChanged
  // arrives to update the buttons.
  ListView1SelectItem(SelectedRow());
  listView1_->viewport()->update();
}

// The callback ignores which script changed and refreshes the whole list. An empty function takes
// it out again.
void TForm1::SetOnChange(bool on) {
  if (!state_.ScriptHost) return;
  if (on)
    state_.ScriptHost->SetOnChange([this](TScript&) { RefreshList(); });
  else
    state_.ScriptHost->SetOnChange({});
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, such as a restore after minimizing; only a
  // show() by the program should centre the window and announce it.
  if (!event->spontaneous()) FormShow();
}

// QDialog's own close handling would reject(), which closes again.
void TForm1::closeEvent(QCloseEvent* event) {
  // Runs while the window is still visible; accepting the event then lets Qt hide it.
  FormClose();
  event->accept();
}

// Leads through close() to closeEvent, so Esc does the same clean-up as the button.
void TForm1::reject() { btCloseClick(); }

void TForm1::FormShow() {
  // Half the window is taken off the centre of the free area: with 1920 x 1080 free, (959, 539) -
  // (209, 102) puts the corner at (750, 437).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  SetOnChange(true);
  ListView1SelectItem(SelectedRow());
  // A host that runs its event loop only for this window learns that it
  // is open; others ignore the notice.
  state_.Context.DoAction(kWindowShownAction, Ansi(msg::kPluginId));
}

void TForm1::FormClose() {
  listView1_->clearSelection();
  // clearSelection signals only if something was selected, so the buttons are disabled explicitly.
  ListView1SelectItem(std::nullopt);
  // The callback goes before the host hears of the closing, so a change made in answer to the
  // notice no longer reaches this window.
  SetOnChange(false);
  state_.Context.DoAction(kWindowClosedAction, Ansi(msg::kPluginId));
}

// Updates the window even when the action raised no callback, or when a handler is called while
// the window is closed and no callback is installed.
void TForm1::AfterChange() {
  RefreshList();
  ListView1SelectItem(SelectedRow());
}

void TForm1::btStartClick() {
  if (TScript* script = SelectedScript()) script->Start();
  AfterChange();
}

void TForm1::btStopClick() {
  if (TScript* script = SelectedScript()) script->Stop();
  AfterChange();
}

void TForm1::btReloadClick() {
  if (TScript* script = SelectedScript()) script->Reload();
  AfterChange();
}

// Applies one member function to each script in registry order. The final AfterChange runs once,
// in addition to refreshes that the callback makes on the way.
void TForm1::ForEachScript(void (TScript::*action)()) {
  if (!state_.ScriptHost) return;
  const auto& scripts = state_.ScriptHost->Scripts();
  // By index: a script's own work may not add or remove scripts, but the
  // list is read anew at every step all the same.
  for (std::size_t i = 0; i < scripts.size(); ++i) (scripts[i].get()->*action)();
  AfterChange();
}

// No state is checked here: Start is also called on scripts that are already running, and what
// that does is up to the script.
void TForm1::btStartAllClick() { ForEachScript(&TScript::Start); }
void TForm1::btStopAllClick() { ForEachScript(&TScript::Stop); }
void TForm1::btReloadAllClick() { ForEachScript(&TScript::Reload); }

void TForm1::btErrorClick() {
  const TScript* script = SelectedScript();
  if (!script || script->Errors().empty()) return;
  const std::string tempDir = state_.Context.DoAction(msg::kGetTempDir, "");
  // The answer is converted from the code page to a UTF-8 path. No separator is added, so the
  // directory has to end with one: "/tmp/" gives "/tmp/Tambrel.txt".
  const std::string path = ToPath(FromAnsi(tempDir)) + std::string(msg::kReportFile);
  if (!WriteErrorReport(path, script->Errors())) {
    // The message goes to the log in the code page and to stderr in UTF-8; returning here keeps
    // the opener from getting a path that was not written.
    const QString line = FromUtf8(FormatMessage(msg::kReportNotWritten, {path}));
    if (state_.Log) state_.Log->Write(kFailureLevel, ToAnsi(line));
    std::fprintf(stderr, "tambrel: %s\n", line.toUtf8().constData());
    return;
  }
  // SetFileOpener may have set an empty function; the report is then written but not opened.
  if (opener_) opener_(path);
}

void TForm1::btParamClick() {
  TScript* script = SelectedScript();
  if (!script) return;
  // Read once before the dialog opens, so whether the fields could be edited and whether they are
  // applied agree even if the script's state changes meanwhile.
  const bool editable = script->State() != TScriptState::ssRunning;
  TForm2 dialog(state_, this);
  dialog.SetEditable(editable);
  dialog.SetAdding(false);
  if (dialog.ShowForScript(*script) != QDialog::Accepted) return;
  // A running script is only looked at: its fields could not change.
  if (editable) ApplyEntry(dialog, *script);
  AfterChange();
}

void TForm1::btAddClick() {
  if (!state_.ScriptHost) return;
  // The new script belongs to this function until AddScript takes it, so cancelling the dialog
  // simply destroys it.
  auto script = std::make_unique<TScript>(state_.Context);
  TForm2 dialog(state_, this);
  dialog.SetEditable(true);
  dialog.SetAdding(true);
  if (dialog.ShowForScript(*script) != QDialog::Accepted) return;
  // Applied before the script joins the registry. If language and file still equal the new
  // script's own values, ApplyEntry does not load it.
  ApplyEntry(dialog, *script);
  state_.ScriptHost->AddScript(std::move(script));
  AfterChange();
}

void TForm1::btDeleteClick() {
  // The row is kept because DeleteScript works by index; the script is looked up from the same
  // row, so both mean the same entry.
  const std::optional<int> row = SelectedRow();
  TScript* script = row ? model_->ScriptAt(*row) : nullptr;
  if (!script) return;
  // The event must come before the deletion, while the script still exists to handle it.
  script->EventRaised(WideAscii<msg::kBeforeUnloadEvent>(), WideAscii<msg::kDataAuto>());
  // ScriptHost needs no null check here: ScriptAt finds a script only when there is a registry.
  // The script pointer must not be used after this call.
  state_.ScriptHost->DeleteScript(static_cast<std::size_t>(*row));
  AfterChange();
}

void TForm1::btCloseClick() { close(); }

}  // namespace kx::tambrel::ui
