// TForm2: the entry dialog. It shows the five settings of one script for
// adding a script or for looking at and changing an existing one; the
// manager window reads the fields back when the user confirms. The dialog
// itself writes nothing into the script.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kx::tambrel {
struct TPluginState;
class TScript;
}  // namespace kx::tambrel

namespace kx::tambrel::ui {

// The file dialog's filters from the extension map's "name|masks|..." pairs:
// "JScript, VBScript (*.js *.vbs)", ...
QStringList FileDialogFilters(const std::string& filter);

class TForm2 final : public QDialog {
 public:
  TForm2(const TPluginState& state, QWidget* parent);

  // Enables or disables every input and "..." together; OK and "Отмена"
  // stay enabled.
  void SetEditable(bool editable);
  // "Добавление" for a new entry, "Редактирование" for an existing one.
  void SetAdding(bool adding);
  // Fills the fields from `script` and shows the dialog modally.
  int ShowForScript(const TScript& script);
  // "...": chooses the script file.
  void Button1Click();

  // The fields as the user left them.
  QString NameText() const;
  QString LanguageText() const;
  QString FileText() const;
  bool LogErrChecked() const;
  int ErrorLimit() const;

 private:
  void BuildControls();
  void FillLanguages(const TScript& script);

  const TPluginState& state_;
  const TScript* script_ = nullptr;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QLabel* label4_;
  QLineEdit* edit1_;
  QComboBox* edit2_;
  QLineEdit* edit3_;
  QPushButton* button1_;
  QCheckBox* checkBox1_;
  QSpinBox* spinEdit1_;
  QPushButton* button3_;
  QPushButton* button2_;
};

}  // namespace kx::tambrel::ui
