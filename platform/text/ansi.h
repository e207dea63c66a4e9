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

#include "platform/text/ascii.h"

namespace kx {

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
// Compares the upper-cased texts by character code. Two ASCII texts are
// compared byte by byte, without converting either.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Remove bytes <= ' ' (spaces and control characters) at the ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

std::string IntToStr(std::int64_t value);

}  // namespace kx
