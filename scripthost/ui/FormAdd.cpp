/*
 * Builds and runs the fixed-size dialog in which a script's name, language, file and error
 * settings are entered. ShowForScript copies the script's values into the controls and blocks
 * until the dialog is closed. Nothing is written back to the script here: the caller checks the
 * returned code and reads the entries through the getters. The Browse button can fill the file,
 * name and language fields from a chosen file.
 */
#include "scripthost/ui/FormAdd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "scripthost/CExtLang.h"
#include "scripthost/CScriptHost.h"
#include "scripthost/PluginState.h"
#include "scripthost/ui/FormFont.h"
#include "scripthost/ui/QtText.h"
#include "scripthost/ui/UiTexts.h"

namespace kx::tambrel::ui {

namespace {

// Returns the widget with its own type, so creation, placement and assignment fit in one
// expression.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* NewLabel(QWidget* parent, std::string_view caption, Qt::Alignment side) {
  auto* label = new QLabel(FromUtf8(caption), parent);
  label->setAlignment(side | Qt::AlignVCenter);
  return label;
}

// A font wider than the one the sizes were made for would cut a label: it
// then grows away from its field (a right-aligned label to the left), so
// its text stays whole and its edge next to the field stays put.
void FitText(QLabel* label) {
  const int needed = label->fontMetrics().horizontalAdvance(label->text());
  const int extra = needed - label->width();
  if (extra <= 0) return;
  QRect box = label->geometry();
  // setLeft moves only the left edge: a label at 30 with width 26 that needs 40 moves to 16 and
  // keeps its right edge. The left edge stops at 0.
  if (label->alignment() & Qt::AlignRight)
    box.setLeft(std::max(0, box.left() - extra));
  else
    box.setWidth(needed);
  label->setGeometry(box);
}

}  // namespace

QStringList FileDialogFilters(const std::string& filter) {
  const QStringList parts = FromAnsi(filter).split('|');
  QStringList filters;
  // Parts come in pairs of caption and masks: "Scripts|*.js; *.vbs" becomes "Scripts (*.js
  // *.vbs)", the form Qt expects. A last part without a partner is ignored, and so is a pair
  // without masks.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& mask : masks) mask = mask.trimmed();
    masks.removeAll(QString());
    if (masks.isEmpty()) continue;
    filters << parts[i] + " (" + masks.join(' ') + ")";
  }
  return filters;
}

TForm2::TForm2(const TPluginState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName("Form2");
  setFont(FormFont());
  setFixedSize(233, 164);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  BuildControls();
  SetAdding(true);
}

void TForm2::BuildControls() {
  label1_ = Place(NewLabel(this, msg::kLabelName, Qt::AlignRight), "Label1", 8, 11, 48, 13);
  label2_ = Place(NewLabel(this, msg::kLabelLanguage, Qt::AlignRight), "Label2", 30, 35, 26, 13);
  label3_ = Place(NewLabel(this, msg::kLabelScript, Qt::AlignRight), "Label3", 19, 57, 37, 13);
  label4_ = Place(NewLabel(this, msg::kLabelErrorLimit, Qt::AlignLeft), "Label4", 8, 104, 156, 13);
  // Runs after Place, because FitText compares the text with the width the label was given.
  for (QLabel* label : {label1_, label2_, label3_, label4_}) FitText(label);
  edit1_ = Place(new QLineEdit(this), "Edit1", 62, 8, 160, 21);
  edit2_ = Place(new QComboBox(this), "Edit2", 62, 31, 160, 21);
  // Editable, so a language missing from the list can still be typed.
  edit2_->setEditable(true);
  edit2_->setInsertPolicy(QComboBox::InsertAlphabetically);
  edit3_ = Place(new QLineEdit(this), "Edit3", 62, 54, 121, 21);
  button1_ = Place(new QPushButton(FromUtf8(msg::kBrowse), this), "Button1", 189, 52, 33, 25);
  // Push buttons in a QDialog are auto-default unless told otherwise. With this off here and on
  // button3_, Enter does not trigger them but goes to the default button, button2_.
  button1_->setAutoDefault(false);
  connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
  checkBox1_ = Place(new QCheckBox(FromUtf8(msg::kCheckLogErrors), this), "CheckBox1", 8, 81, 214, 17);
  spinEdit1_ = Place(new QSpinBox(this), "SpinEdit1", 168, 101, 54, 22);
  // QSpinBox would otherwise stop at 99 and cut a larger stored limit. With this range a stored 0
  // is shown as 1.
  spinEdit1_->setRange(1, INT_MAX);
  button3_ = Place(new QPushButton(FromUtf8(msg::kCancel), this), "Button3", 67, 129, 75, 25);
  button3_->setAutoDefault(false);
  connect(button3_, &QPushButton::clicked, this, &QDialog::reject);
  button2_ = Place(new QPushButton(FromUtf8(msg::kOk), this), "Button2", 148, 129, 75, 25);
  connect(button2_, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm2::SetEditable(bool editable) {
  // The Browse button is included because it writes to the fields; OK and Cancel stay usable so
  // the dialog can be closed.
  for (QWidget* input : std::initializer_list<QWidget*>{edit1_, edit2_, edit3_, checkBox1_, spinEdit1_, button1_})
    input->setEnabled(editable);
}

void TForm2::SetAdding(bool adding) {
  setWindowTitle(FromUtf8(adding ? msg::kCaptionAdding : msg::kCaptionEditing));
}

void TForm2::FillLanguages(const TScript& script) {
  QStringList languages{"VBScript", "JScript"};
  if (state_.ScriptHost) {
    for (const auto& other : state_.ScriptHost->Scripts()) {
      const QString language = FromAnsi(other->Language());
      // Compared without case, so a script using "vbscript" adds no second entry beside
      // "VBScript".
      const bool known = std::any_of(languages.begin(), languages.end(),
                                     [&](const QString& entry) { return SameIgnoringCase(entry, language); });
      if (!known) languages << language;
    }
  }
  std::sort(languages.begin(), languages.end(),
            [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
  edit2_->clear();
  edit2_->addItems(languages);
  // Must follow addItems: filling an empty combo box selects its first item, which would replace
  // the script's language in the edit field.
  edit2_->setEditText(FromAnsi(script.Language()));
}

int TForm2::ShowForScript(const TScript& script) {
  // Borrowed, and still set after exec returns; Button1Click reads it, so the script must stay
  // alive while the dialog is in use.
  script_ = &script;
  edit1_->setText(FromAnsi(script.Name()));
  edit3_->setText(FromPath(script.StoredFileName()));
  checkBox1_->setChecked(script.LogErr());
  spinEdit1_->setValue(script.AmountErrorsToStop());
  FillLanguages(script);
  button2_->setDefault(true);
  // Gives QDialog::Accepted for OK and QDialog::Rejected for Cancel or closing the window.
  return exec();
}

void TForm2::Button1Click() {
  QFileDialog dialog(this);
  dialog.setObjectName("OpenDialog1");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setSizeGripEnabled(true);
  // Declared before `map`, which may refer to it when no extension map is loaded.
  const TExtLang builtIn;
  const TExtLang& map = state_.ExtLang ? *state_.ExtLang : builtIn;
  dialog.setNameFilters(FileDialogFilters(map.Filter()));
  // Starts in the folder of the script's current file, if it has one.
  if (script_ && !script_->FileName().empty()) dialog.setDirectory(QFileInfo(FromPath(script_->FileName())).absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString chosen = dialog.selectedFiles().front();

  // A throwaway script that only turns the chosen path into its stored form, the same form
  // ShowForScript puts in this field.
  TScript stored(state_.Context);
  stored.SetFileName(ToPath(chosen));
  edit3_->setText(FromPath(stored.StoredFileName()));
  const QFileInfo info(chosen);
  // Name and language are filled only when blank, so text already entered is kept.
  if (edit1_->text().trimmed().isEmpty()) edit1_->setText(info.fileName());
  if (edit2_->currentText().trimmed().isEmpty()) {
    const QString suffix = info.suffix();
    // suffix() leaves out the dot, so it is put back for the lookup: "run.test.js" gives "js" and
    // is looked up as ".js".
    if (!suffix.isEmpty()) edit2_->setEditText(FromAnsi(map.GetLanguage(ToAnsi("." + suffix))));
  }
}

// The getters return the controls' current contents untrimmed, so checking for blank entries is
// left to the caller.
QString TForm2::NameText() const { return edit1_->text(); }
QString TForm2::LanguageText() const { return edit2_->currentText(); }
QString TForm2::FileText() const { return edit3_->text(); }
bool TForm2::LogErrChecked() const { return checkBox1_->isChecked(); }
int TForm2::ErrorLimit() const { return spinEdit1_->value(); }

}  // namespace kx::tambrel::ui
