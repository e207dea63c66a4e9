// Simple (one character to one character) case mapping of UTF-16 text for
// the scripts of the code pages the plug-ins meet: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic. Other characters map to themselves.
#pragma once

#include <string>
#include <string_view>

namespace kx {

char16_t WideCharUpper(char16_t c);
char16_t WideCharLower(char16_t c);

std::u16string WideUpperCase(std::u16string_view text);
std::u16string WideLowerCase(std::u16string_view text);

// Equal but for the letter case of ASCII letters, as names of languages,
// script objects and members compare.
bool WideSameTextAscii(std::u16string_view a, std::u16string_view b);

}  // namespace kx
