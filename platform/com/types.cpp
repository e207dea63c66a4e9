/*
 * Converts GUIDs to and from their text form. Parsing moves one shared position through the text:
 * ReadHex and Expect advance it past what they accept, so the calls must follow the order of the
 * groups.
 */
#include "platform/com/types.h"

#include <cstdio>

namespace kx {

std::string GuidToString(const GUID& g) {
  char buf[40];
  // The result has 38 characters, 39 with the NUL, so the buffer has one byte to spare.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits from text at pos into value.
bool ReadHex(std::string_view text, size_t& pos, int digits, std::uint64_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i, ++pos) {
    if (pos >= text.size()) return false;
    int d = HexDigit(text[pos]);
    if (d < 0) return false;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

bool GuidFromString(std::string_view text, GUID& out) {
  // Braces are removed only as a pair; a single one stays in the text and makes the parse fail.
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, text.size() - 2);
  size_t pos = 0;
  std::uint64_t v = 0;
  // Parsed into a local, so `out` keeps its old value on failure.
  GUID g;
  if (!ReadHex(text, pos, 8, v) || !Expect(text, pos, '-')) return false;
  g.Data1 = static_cast<std::uint32_t>(v);
  if (!ReadHex(text, pos, 4, v) || !Expect(text, pos, '-')) return false;
  g.Data2 = static_cast<std::uint16_t>(v);
  if (!ReadHex(text, pos, 4, v) || !Expect(text, pos, '-')) return false;
  g.Data3 = static_cast<std::uint16_t>(v);
  for (int i = 0; i < 8; ++i) {
    // The last dash follows the second byte of Data4, as in "A75A-E5C6500B58DF".
    if (i == 2 && !Expect(text, pos, '-')) return false;
    if (!ReadHex(text, pos, 2, v)) return false;
    g.Data4[i] = static_cast<std::uint8_t>(v);
  }
  // Rejects trailing characters after a complete GUID.
  if (pos != text.size()) return false;
  out = g;
  return true;
}

}  // namespace kx
