// Between Tambrel's 8-bit texts (active code page) and Qt's.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kx::tambrel::ui {

// A UTF-8 text, such as one of the message table.
QString FromUtf8(std::string_view text);
QString FromAnsi(std::string_view text);
std::string ToAnsi(const QString& text);
// File paths stay in the file system's encoding (UTF-8).
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);
// Equal ignoring letter case in the user's locale.
bool SameIgnoringCase(const QString& a, const QString& b);

}  // namespace kx::tambrel::ui
