// Escaping of the tab-separated lines kxhost prints: each field stays on
// one line and a tab always separates fields.
#pragma once

#include <string>
#include <string_view>

namespace kx::host {

// Backslash, tab, CR and LF become \\, \t, \r and \n; all else is kept.
std::string EscapeField(std::string_view text);

}  // namespace kx::host
