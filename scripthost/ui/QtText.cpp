/*
 * Converts between Qt strings and 8-bit text; the code page conversions pass through UTF-16.
 */
#include "scripthost/ui/QtText.h"

#include <QLocale>

#include "platform/text/codepage.h"

namespace kx::tambrel::ui {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString FromAnsi(std::string_view text) { return QString::fromStdU16String(AnsiToWide(text)); }
std::string ToAnsi(const QString& text) { return WideToAnsi(text.toStdU16String()); }
QString FromPath(const std::string& path) { return FromUtf8(path); }
std::string ToPath(const QString& path) { return path.toUtf8().toStdString(); }

// Both texts are lowered by the default locale's rules, so under Turkish ones "I" and "i" can
// differ.
bool SameIgnoringCase(const QString& a, const QString& b) {
  const QLocale locale;
  return locale.toLower(a) == locale.toLower(b);
}

}  // namespace kx::tambrel::ui
