/*
 * Picks the first of three font families that can be had here and returns it at a fixed point
 * size; the search runs anew at each call.
 */
#include "scripthost/ui/FormFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace kx::tambrel::ui {

namespace {

constexpr int kPointSize = 8;
constexpr char kWineTahoma[] = "/usr/share/wine/fonts/tahoma.ttf";

QString FamilyOfFile(const char* path) {
  if (!QFile::exists(path)) return {};
  // addApplicationFont returns a negative id when the file cannot be loaded; that case ends as an
  // empty name.
  const int id = QFontDatabase::addApplicationFont(path);
  const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.front();
}

QString ChooseFamily() {
  if (QFontDatabase::families().contains("Tahoma")) return "Tahoma";
  const QString wine = FamilyOfFile(kWineTahoma);
  return wine.isEmpty() ? QString("DejaVu Sans Condensed") : wine;
}

}  // namespace

QFont FormFont() {
  QFont font(ChooseFamily());
  font.setPointSize(kPointSize);
  return font;
}

}  // namespace kx::tambrel::ui
