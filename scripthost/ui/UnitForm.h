// TForm1: the script manager window. It lists every configured script with
// its state and error count and works directly on the registry and the
// scripts: start, stop and reload one or all, the error report, editing,
// adding and deleting a script. It holds no data of its own.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPushButton;
class QTableView;

namespace kx::tambrel {
struct TPluginState;
class TScript;
}  // namespace kx::tambrel

namespace kx::tambrel::ui {

class TScriptListModel;

// Opens a file with the desktop's default program without waiting for it.
using TFileOpener = std::function<void(const std::string& path)>;
TFileOpener DesktopOpener();

class TForm1 final : public QDialog {
 public:
  explicit TForm1(const TPluginState& state);
  ~TForm1() override;

  // Takes the registry's row count, applies the enabling rule to the
  // current selection and repaints the list.
  void RefreshList();
  // The opener of the error report; the desktop's by default.
  void SetFileOpener(TFileOpener opener) { opener_ = std::move(opener); }

  // The row handlers, for the buttons and for tests that drive them.
  void btStartClick();
  void btStopClick();
  void btReloadClick();
  void btErrorClick();
  void btParamClick();
  void btStartAllClick();
  void btStopAllClick();
  void btReloadAllClick();
  void btAddClick();
  void btDeleteClick();
  void btCloseClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Esc: the close button.
  void reject() override;

 private:
  void BuildControls();
  QPushButton* AddButton(const char* name, std::string_view caption, int left, int top, int width,
                         void (TForm1::*handler)());
  void FormShow();
  void FormClose();
  // The enabling rule for `row`, or for no row.
  void ListView1SelectItem(std::optional<int> row);
  std::optional<int> SelectedRow() const;
  TScript* SelectedScript() const;
  void SetOnChange(bool on);
  void ForEachScript(void (TScript::*action)());
  void AfterChange();

  const TPluginState& state_;
  TFileOpener opener_;
  TScriptListModel* model_;
  QTableView* listView1_;
  QPushButton* btStart_;
  QPushButton* btStop_;
  QPushButton* btReload_;
  QPushButton* btError_;
  QPushButton* btParam_;
  QPushButton* btDelete_;
};

}  // namespace kx::tambrel::ui
