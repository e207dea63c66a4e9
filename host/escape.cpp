/*
 * Escapes one character at a time; since backslash itself is doubled, a real tab and a typed
 * backslash-t stay distinct.
 */
#include "host/escape.h"

namespace kx::host {

std::string EscapeField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace kx::host
