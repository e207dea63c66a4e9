// The entry dialog driven through the manager window's "+" and Param
// buttons, in its own modal loop, and the file chooser in its.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "scripthost/CScriptHost.h"
#include "window_fixture.h"

namespace kx::tambrel::ui::test {
namespace {

using EntryDialog = WindowFixture;

// Finds a child by object name and type together; the result is null if either does not match.
// Callers use it unchecked, so the names here must stay equal to the object names set in the
// dialog.
template <typename Widget>
Widget* Field(TForm2& dialog, const char* name) {
  return dialog.findChild<Widget*>(name);
}

// Sends real key events, so the dialog reacts as it does to a user's typing. The field is cleared
// first because the keys are inserted into the text already there.
void Type(TForm2& dialog, const char* name, const QString& text) {
  QLineEdit* edit = Field<QLineEdit>(dialog, name);
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Picks `path` in the file dialog that the "..." button opens.
void ChooseFile(TForm2& dialog, const QString& path, QStringList* filters = nullptr) {
  // The timer must be set before the click, because the click opens the chooser's modal loop and
  // returns only after it has closed. The zero timer fires inside that loop. Capturing by
  // reference works for the same reason: path and filters outlive the chooser.
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
    if (filters) *filters = chooser->nameFilters();
    chooser->selectFile(path);
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(chooser)->accept();  // QFileDialog hides it
  });
  QTest::mouseClick(Field<QPushButton>(dialog, "Button1"), Qt::LeftButton);
}

TEST_F(EntryDialog, AddingLaysOutTheFieldsAndLoadsTheNewScriptBeforeAppendingIt) {
  Start({{"A", "a.js"}});
  WriteFile(dir_.File("sub/new.js"), kScript);
  // The script from Start has already reported itself, so later checks compare with this count and
  // not with zero.
  const int loads = HostCalls("Loaded");
  WithDialog("btAdd", [&](TForm2& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString("Добавление"));
    EXPECT_EQ(dialog.size(), QSize(233, 164));
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit1")->geometry(), QRect(62, 8, 160, 21));
    EXPECT_EQ(Field<QComboBox>(dialog, "Edit2")->geometry(), QRect(62, 31, 160, 21));
    // The path field ends at 62 + 121 = 183, the "..." button starts at 189 and ends at 189 + 33 =
    // 222, which is also the right edge of the name and language fields, 62 + 160.
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit3")->geometry(), QRect(62, 54, 121, 21));
    EXPECT_EQ(Field<QPushButton>(dialog, "Button1")->geometry(), QRect(189, 52, 33, 25));
    EXPECT_EQ(Field<QCheckBox>(dialog, "CheckBox1")->geometry(), QRect(8, 81, 214, 17));
    EXPECT_EQ(Field<QSpinBox>(dialog, "SpinEdit1")->geometry(), QRect(168, 101, 54, 22));
    EXPECT_EQ(Field<QSpinBox>(dialog, "SpinEdit1")->minimum(), 1);
    // The largest value of a 32-bit signed int, so the upper end leaves the error limit
    // practically open.
    EXPECT_EQ(Field<QSpinBox>(dialog, "SpinEdit1")->maximum(), 2147483647);
    EXPECT_EQ(Field<QSpinBox>(dialog, "SpinEdit1")->value(), 25);
    EXPECT_EQ(Field<QPushButton>(dialog, "Button3")->geometry(), QRect(67, 129, 75, 25));
    EXPECT_EQ(Field<QPushButton>(dialog, "Button2")->geometry(), QRect(148, 129, 75, 25));
    EXPECT_TRUE(Field<QPushButton>(dialog, "Button2")->isDefault());
    // Each label shows its whole text and keeps clear of its field.
    const struct {
      const char* name;
      int fieldLeft;
    } labels[] = {{"Label1", 62}, {"Label2", 62}, {"Label3", 62}, {"Label4", 168}};
    for (const auto& label : labels) {
      QLabel* text = Field<QLabel>(dialog, label.name);
      EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width()) << label.name << " is cut";
      // QRect::right() is left + width - 1, the last column inside the label. A label may
      // therefore end directly beside its field, at 61 for a field at 62, but must not overlap it.
      EXPECT_LT(text->geometry().right(), label.fieldLeft) << label.name;
      EXPECT_GE(text->geometry().left(), 0) << label.name;
    }
    QStringList filters;
    // One choice fills all three fields, since name and language are still empty: the path with
    // the folder as a placeholder, the file name without its folder, and the language from the
    // extension.
    ChooseFile(dialog, QString::fromStdString(dir_.File("sub/new.js")), &filters);
    EXPECT_EQ(filters, (QStringList{"JScript, VBScript (*.js *.vbs)", "JScript (*.js)", "VBScript (*.vbs)",
                                    "Все файлы (*.*)"}));
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit3")->text(), QString("($PluginDir)/sub/new.js"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit1")->text(), QString("new.js"));
    EXPECT_EQ(Field<QComboBox>(dialog, "Edit2")->currentText(), QString("JScript"));
    SaveScreenshot(dialog, "entry_dialog");
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
  });
  ASSERT_EQ(PluginState().ScriptHost->Scripts().size(), 2u);
  EXPECT_EQ(ScriptAt(1).Name(), "new.js");
  EXPECT_EQ(ScriptAt(1).State(), TScriptState::ssRunning);
  EXPECT_EQ(HostCalls("Loaded"), loads + 1);
  EXPECT_EQ(Cell(1, 0), QString("new.js"));
  EXPECT_EQ(Cell(1, 1), QString("Работает"));
}

TEST_F(EntryDialog, ChosenFileFillsOnlyEmptyNameAndLanguage) {
  Start({});
  // The files can be empty because no script is loaded in this test; only their names and
  // extensions matter.
  WriteFile(dir_.File("B.VBS"), "");
  WriteFile(dir_.File("notes.txt"), "");
  WithDialog("btAdd", [&](TForm2& dialog) {
    ChooseFile(dialog, QString::fromStdString(dir_.File("B.VBS")));
    EXPECT_EQ(Field<QComboBox>(dialog, "Edit2")->currentText(), QString("VBScript")) << "extensions ignore case";
    Type(dialog, "Edit1", "Mine");
    // The path follows every choice, while name and language are filled only when empty. The .txt
    // extension names no language, so it could not replace VBScript in any case; the step below
    // repeats the choice with the language cleared.
    ChooseFile(dialog, QString::fromStdString(dir_.File("notes.txt")));
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit1")->text(), QString("Mine")) << "a typed name stays";
    EXPECT_EQ(Field<QComboBox>(dialog, "Edit2")->currentText(), QString("VBScript")) << "a language stays";
    Field<QComboBox>(dialog, "Edit2")->setEditText("");
    ChooseFile(dialog, QString::fromStdString(dir_.File("notes.txt")));
    EXPECT_EQ(Field<QComboBox>(dialog, "Edit2")->currentText(), QString()) << "an unknown extension";
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit3")->text(), QString("($PluginDir)/notes.txt"));
  });
  EXPECT_TRUE(PluginState().ScriptHost->Scripts().empty()) << "cancelled: nothing added";
  EXPECT_EQ(List()->model()->rowCount(), 0);
}

TEST_F(EntryDialog, EmptyEntryIsAddedWithoutLoading) {
  Start({});
  // Accepts the dialog untouched. Without a language and file no load is tried: a failed load
  // would have left an error, and the list here is empty.
  WithDialog("btAdd", [&](TForm2& dialog) { dialog.accept(); });
  ASSERT_EQ(PluginState().ScriptHost->Scripts().size(), 1u);
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssNotStarted);
  EXPECT_TRUE(ScriptAt(0).Errors().empty());
  EXPECT_EQ(Cell(0, 1), QString("Не запущен"));
}

TEST_F(EntryDialog, LanguageListIsSortedAndHoldsEachLanguageOnce) {
  // Script B spells the language in lower case and must not add a second entry beside JScript.
  // PerlScript comes from script C alone, while VBScript is listed although no script uses it.
  Start({{"A", "a.js"}, {"B", "b.js", 25, "jscript"}, {"C", "c.js", 25, "PerlScript"}});
  Select(2);
  WithDialog("btParam", [&](TForm2& dialog) {
    QComboBox* languages = Field<QComboBox>(dialog, "Edit2");
    QStringList items;
    for (int i = 0; i < languages->count(); ++i) items << languages->itemText(i);
    EXPECT_EQ(items, (QStringList{"JScript", "PerlScript", "VBScript"}));
    EXPECT_EQ(languages->currentText(), QString("PerlScript"));
  });
}

TEST_F(EntryDialog, RunningScriptIsOnlyLookedAt) {
  Start({{"A", "a.js"}});
  Select(0);
  const int loads = HostCalls("Loaded");
  WithDialog("btParam", [&](TForm2& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString("Редактирование"));
    // The inputs are of different classes, so they are looked up as plain QWidget. A running
    // script can be viewed but not changed; both closing buttons stay enabled.
    for (const char* input : {"Edit1", "Edit2", "Edit3", "CheckBox1", "SpinEdit1", "Button1"})
      EXPECT_FALSE(dialog.findChild<QWidget*>(input)->isEnabled()) << input;
    EXPECT_TRUE(Field<QPushButton>(dialog, "Button2")->isEnabled());
    EXPECT_TRUE(Field<QPushButton>(dialog, "Button3")->isEnabled());
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit1")->text(), QString("A"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "Edit3")->text(), QString("($PluginDir)/a.js"));
    // Confirming the dialog for a running script must have no effect: the load count, the state
    // and the name are compared afterwards.
    QTest::mouseClick(Field<QPushButton>(dialog, "Button2"), Qt::LeftButton);
  });
  EXPECT_EQ(HostCalls("Loaded"), loads) << "not reloaded";
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssRunning);
  EXPECT_EQ(ScriptAt(0).Name(), "A");
}

TEST_F(EntryDialog, EditingReloadsOnlyWhenLanguageOrFileChanged) {
  Start({{"A", "a.js"}});
  WriteFile(dir_.File("b.js"), kScript);
  // The script has to be stopped first, because the fields are disabled while it runs.
  ScriptAt(0).Stop();
  Select(0);
  const int loads = HostCalls("Loaded");
  WithDialog("btParam", [&](TForm2& dialog) {
    Type(dialog, "Edit1", "Renamed");
    // Path and language differ from the stored values in letter case only, which does not count as
    // a change. Name, logging and error limit do change, but they are applied without a reload.
    Type(dialog, "Edit3", "($PLUGINDIR)/A.JS");  // the same file, other case
    Field<QComboBox>(dialog, "Edit2")->setEditText("jscript");
    Field<QCheckBox>(dialog, "CheckBox1")->setChecked(true);
    Field<QSpinBox>(dialog, "SpinEdit1")->setValue(7);
    dialog.accept();
  });
  EXPECT_EQ(HostCalls("Loaded"), loads);
  EXPECT_EQ(ScriptAt(0).Name(), "Renamed");
  EXPECT_TRUE(ScriptAt(0).LogErr());
  EXPECT_EQ(ScriptAt(0).AmountErrorsToStop(), 7);
  // Accepting the dialog does not start a stopped script when nothing had to be loaded.
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssStopped);
  EXPECT_EQ(Cell(0, 0), QString("Renamed"));
  Select(0);
  WithDialog("btParam", [&](TForm2& dialog) {
    // A bare name is resolved against the plug-in folder and now means another file. That causes
    // exactly one load, which also leaves the stopped script running.
    Type(dialog, "Edit3", "b.js");
    dialog.accept();
  });
  EXPECT_EQ(HostCalls("Loaded"), loads + 1);
  EXPECT_EQ(ScriptAt(0).FileName(), dir_.File("b.js"));
  EXPECT_EQ(ScriptAt(0).State(), TScriptState::ssRunning);
}

TEST(FileDialogFilters, PairsBecomeNamedMaskLists) {
  // The text is read as pairs of name and masks split at the bars. "*.js; *.vbs" turns into "*.js
  // *.vbs" in brackets after the name, the form Qt expects, and the bar at the end adds no further
  // filter.
  EXPECT_EQ(FileDialogFilters("Scripts|*.js; *.vbs|Все файлы|*.*|"),
            (QStringList{"Scripts (*.js *.vbs)", "Все файлы (*.*)"}));
  EXPECT_EQ(FileDialogFilters(""), QStringList());
  EXPECT_EQ(FileDialogFilters("Odd|"), QStringList()) << "a name without masks is dropped";
}

}  // namespace
}  // namespace kx::tambrel::ui::test
