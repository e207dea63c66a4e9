// The upper-case form under which items are entered and found. Names are
// almost always ASCII, so those skip the code-page conversion that
// AnsiUpperCase makes; the result is the same.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/ansi.h"

namespace kx {

inline std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) return AnsiUpperCase(name);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace kx
