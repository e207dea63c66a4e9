/*
 * Changes case, compares and trims 8-bit text, returning new strings. The plain functions fold
 * single bytes and ignore the code page. The Ansi ones test for ASCII first and take a byte path
 * when they can; otherwise they map through the active code page or compare as UTF-16. The byte
 * comparisons share one loop that receives the folding as a parameter.
 */
#include "platform/text/ansi.h"

#include <algorithm>

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "platform/text/widecase.h"

namespace kx {

namespace {

// Difference of the first differing bytes after `fold`, else of the lengths.
template <class Fold>
int CompareBytes(std::string_view a, std::string_view b, Fold fold) {
  const std::size_t count = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Unsigned, so byte 0xE9 counts as 233 and sorts after ASCII even where char is signed.
    const int ca = static_cast<unsigned char>(fold(a[i]));
    const int cb = static_cast<unsigned char>(fold(b[i]));
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

using CharMap = char16_t (*)(char16_t);

// UTF-8: maps each valid character; bytes that are not valid UTF-8 stay as
// they are, so case mapping never loses data.
std::string MapUtf8(std::string_view text, CharMap map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    std::size_t prefix = 0;
    const std::size_t length = DecodeUtf8At(text, pos, cp, prefix);
    // The map takes one UTF-16 unit, so characters from U+10000 up are copied unmapped.
    if (length && cp < 0x10000) {
      AppendUtf8(out, map(static_cast<char16_t>(cp)));
    } else {
      // On invalid input length is 0 and prefix gives the bytes to copy and skip; it must be at
      // least 1 or the loop would never advance.
      const std::size_t keep = length ? length : prefix;
      out.append(text.substr(pos, keep));
    }
    pos += length ? length : prefix;
  }
  return out;
}

// Single-byte page: a byte changes only when the mapped character exists in
// the page.
std::string MapSingleByte(const CodePage& page, std::string_view text, CharMap map) {
  std::string out(text);
  for (char& byte : out) {
    const char16_t c = page.ToChar(static_cast<unsigned char>(byte));
    const char16_t mapped = map(c);
    // Skipping here also keeps a byte that shares its character with a lower one, since FromChar
    // would return the lower byte.
    if (mapped == c) continue;
    const unsigned char back = page.FromChar(mapped);
    if (back != '?') byte = static_cast<char>(back);
  }
  return out;
}

std::string MapAnsi(std::string_view text, CharMap map, char (*ascii)(char)) {
  if (IsAscii(text)) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii);
    return out;
  }
  const CodePage& page = ActiveCodePage();
  return page.IsUtf8() ? MapUtf8(text, map) : MapSingleByte(page, text, map);
}

// Brings both paths of AnsiCompareText to -1, 0 or 1; CompareText alone gives differences such as
// 'A' - 'C' = -2.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiUpperChar(c); });
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiLowerChar(c); });
  return out;
}

int CompareText(std::string_view a, std::string_view b) { return CompareBytes(a, b, AsciiUpperChar); }
bool SameText(std::string_view a, std::string_view b) {
  // ASCII folding keeps the length, so texts of unequal size differ without a scan.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(std::string_view a, std::string_view b) {
  return CompareBytes(a, b, [](char c) { return c; });
}

std::string AnsiUpperCase(std::string_view text) { return MapAnsi(text, WideCharUpper, AsciiUpperChar); }
std::string AnsiLowerCase(std::string_view text) { return MapAnsi(text, WideCharLower, AsciiLowerChar); }

int AnsiCompareText(std::string_view a, std::string_view b) {
  // ASCII upper-cases to ASCII in every code page, and its UTF-16 code units
  // are its bytes: the same order without the conversion.
  if (IsAscii(a) && IsAscii(b)) return Sign(CompareText(a, b));
  const std::u16string wa = WideUpperCase(AnsiToWide(a));
  const std::u16string wb = WideUpperCase(AnsiToWide(b));
  return Sign(wa.compare(wb));
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  // Only ASCII may take the length shortcut of SameText: in UTF-8 the two cases of a letter can
  // differ in byte count.
  if (IsAscii(a) && IsAscii(b)) return SameText(a, b);
  return AnsiCompareText(a, b) == 0;
}

// The unsigned cast keeps bytes from 0x80 up, which a signed char would put below the space.
std::string TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(0, end));
}

// The temporary from TrimRight lives until the full expression ends, so the view TrimLeft reads
// stays valid.
std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace kx
