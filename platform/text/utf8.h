// Single UTF-8 sequences, for code that walks 8-bit text itself (case
// mapping) and must keep bytes it cannot decode. Whole strings convert
// through Utf8ToWide and WideToUtf8 in platform/text/codepage.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Decodes the sequence at text[pos] (pos < size): answers its length and
// stores its code point, or answers 0 when it is not valid UTF-8 (a byte
// that cannot lead, a missing or wrong continuation byte, an overlong form,
// a surrogate or a code point past U+10FFFF). The out-parameter
// `prefix` receives the length of the longest valid prefix (at least 1), so
// callers can skip a broken sequence as one unit.
std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& codePoint,
                         std::size_t& prefix);

void AppendUtf8(std::string& out, char32_t codePoint);

// The two halves of a UTF-16 surrogate pair.
inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace kx
