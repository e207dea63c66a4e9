/*
 * Maps letter case one UTF-16 unit at a time: ASCII by arithmetic, the rest through sorted range
 * tables that Map searches. The string functions copy the text and map each unit in place, so the
 * length never changes. WideSameTextAscii does not use the tables and folds ASCII letters only.
 */
#include "platform/text/widecase.h"

#include <cstdint>
#include <iterator>

namespace kx {

namespace {

// Characters first..last (every one, or every second one from `first`) map
// to themselves plus delta.
struct CaseRange {
  char16_t first, last;
  std::int16_t delta;
  std::uint8_t step;
};

// Sorted by `first` without overlaps, since Map stops at the first range that begins past the
// character. Step 2 serves blocks where capital and small letters alternate: 0x0101 gives 0x0100,
// while 0x0102 lies an odd distance from `first` and stays as it is.
constexpr CaseRange kToUpper[] = {
    {0x0061, 0x007A, -32, 1},  {0x00E0, 0x00F6, -32, 1}, {0x00F8, 0x00FE, -32, 1},
    {0x00FF, 0x00FF, 0x79, 1},  // y with diaeresis -> U+0178
    {0x0101, 0x012F, -1, 2},   {0x0133, 0x0137, -1, 2},  {0x013A, 0x0148, -1, 2},
    {0x014B, 0x0177, -1, 2},   {0x017A, 0x017E, -1, 2},
    {0x03AC, 0x03AC, -38, 1},  {0x03AD, 0x03AF, -37, 1}, {0x03B1, 0x03C1, -32, 1},
    {0x03C2, 0x03C2, -31, 1},  // final sigma -> capital sigma
    {0x03C3, 0x03CB, -32, 1},  {0x03CC, 0x03CC, -64, 1}, {0x03CD, 0x03CE, -63, 1},
    {0x0430, 0x044F, -32, 1},  {0x0450, 0x045F, -80, 1}, {0x0461, 0x0481, -1, 2},
    {0x048B, 0x04BF, -1, 2},   {0x04C2, 0x04CE, -1, 2},  {0x04CF, 0x04CF, -15, 1},
    {0x04D1, 0x052F, -1, 2},
};

// Not an exact mirror of kToUpper: final sigma 0x03C2 goes up to 0x03A3, which comes down as
// 0x03C3.
constexpr CaseRange kToLower[] = {
    {0x0041, 0x005A, 32, 1},  {0x00C0, 0x00D6, 32, 1}, {0x00D8, 0x00DE, 32, 1},
    {0x0100, 0x012E, 1, 2},   {0x0132, 0x0136, 1, 2},  {0x0139, 0x0147, 1, 2},
    {0x014A, 0x0176, 1, 2},   {0x0178, 0x0178, -0x79, 1}, {0x0179, 0x017D, 1, 2},
    {0x0386, 0x0386, 38, 1},  {0x0388, 0x038A, 37, 1}, {0x038C, 0x038C, 64, 1},
    {0x038E, 0x038F, 63, 1},  {0x0391, 0x03A1, 32, 1}, {0x03A3, 0x03AB, 32, 1},
    {0x0400, 0x040F, 80, 1},  {0x0410, 0x042F, 32, 1}, {0x0460, 0x0480, 1, 2},
    {0x048A, 0x04BE, 1, 2},   {0x04C0, 0x04C0, 15, 1}, {0x04C1, 0x04CD, 1, 2},
    {0x04D0, 0x052E, 1, 2},
};

template <std::size_t N>
char16_t Map(const CaseRange (&table)[N], char16_t c) {
  for (const CaseRange& r : table) {
    if (c < r.first) break;  // the tables are sorted
    if (c <= r.last && (c - r.first) % r.step == 0) return static_cast<char16_t>(c + r.delta);
  }
  return c;
}

}  // namespace

char16_t WideCharUpper(char16_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
  return Map(kToUpper, c);
}

char16_t WideCharLower(char16_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c;
  return Map(kToLower, c);
}

std::u16string WideUpperCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = WideCharUpper(c);
  return out;
}

std::u16string WideLowerCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = WideCharLower(c);
  return out;
}

bool WideSameTextAscii(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  // Units outside a to z must match exactly, so accented letters that differ only in case compare
  // unequal.
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace kx
