#include "scripthost/ui/QtText.h"

#include <QLocale>

#include "platform/text/codepage.h"

namespace kx::tambrel::ui {

QString FromAnsi(std::string_view text) { return QString::fromStdU16String(AnsiToWide(text)); }
std::string ToAnsi(const QString& text) { return WideToAnsi(text.toStdU16String()); }
QString FromPath(const std::string& path) { return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())); }
std::string ToPath(const QString& path) { return path.toUtf8().toStdString(); }

bool SameIgnoringCase(const QString& a, const QString& b) {
  const QLocale locale;
  return locale.toLower(a) == locale.toLower(b);
}

}  // namespace kx::tambrel::ui
