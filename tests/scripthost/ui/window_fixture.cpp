/*
 * Works the manager window through its widgets: buttons are found by name and clicked with mouse
 * events, and a modal dialog is handled by a timer set before the click that opens it.
 */
#include "window_fixture.h"

#include <QTest>

namespace kx::tambrel::ui::test {

void WindowFixture::Click(const char* name) {
  QPushButton* button = Button(name);
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

void WindowFixture::WithDialog(const char* button, const std::function<void(TForm2&)>& drive) {
  bool driven = false;
  // The dialog's modal loop runs inside the click; the timer fires in it.
  QTimer::singleShot(0, [&] {
    TForm2* dialog = FindTopLevel<TForm2>("Form2");
    if (!dialog) return;
    driven = true;
    drive(*dialog);
    // A dialog that `drive` left open would keep its modal loop running, and the click would not
    // return.
    if (dialog->isVisible()) dialog->reject();
  });
  Click(button);
  EXPECT_TRUE(driven) << "no entry dialog came up";
}

std::vector<std::string> WindowFixture::EnabledRowButtons() const {
  std::vector<std::string> enabled;
  // This fixed order is the one that expected lists in the tests must follow.
  for (const char* name : {"btStart", "btStop", "btReload", "btError", "btParam", "btDelete"})
    if (Button(name)->isEnabled()) enabled.emplace_back(name);
  return enabled;
}

void WindowFixture::SaveScreenshot(QWidget& widget, const std::string& name) const {
  const QString path = QString(KX_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

}  // namespace kx::tambrel::ui::test
