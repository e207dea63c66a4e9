// 8-bit string helpers with the platform's names and rules. Text inside the
// plug-ins is 8-bit in the active code page (platform/text/codepage.h).
//
// Two families, as on the platform:
//   UpperCase, LowerCase, SameText, CompareText  ASCII letters only
//   AnsiUpperCase, AnsiLowerCase, AnsiSameText,  letters of the active code
//   AnsiCompareText                              page (with UTF-8: ASCII,
//                                                Latin-1, Latin Extended-A,
//                                                Greek and Cyrillic)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// One byte with its ASCII letter case changed; every other byte unchanged.
inline char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Byte comparison after folding ASCII letters to upper case: negative, zero
// or positive; on a common prefix the shorter string is the smaller.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Plain byte comparison (bytes unsigned): negative, zero or positive.
int CompareStr(std::string_view a, std::string_view b);

std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
// Compares the upper-cased texts by character code.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Remove bytes <= ' ' (spaces and control characters) at the ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

std::string IntToStr(std::int64_t value);

}  // namespace kx
