// The windows' font: Tahoma 8 points where it exists, else the look-alike
// that Debian's fonts-wine installs, else DejaVu Sans Condensed, whose
// narrow letters keep the labels inside their fixed sizes.
#pragma once

class QFont;

namespace kx::tambrel::ui {

QFont FormFont();

}  // namespace kx::tambrel::ui
