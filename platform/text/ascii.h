// ASCII tests and letter case of single characters: the one home of the
// fast paths that 8-bit and UTF-16 text take when it holds ASCII only
// (which passes every code page unchanged and folds the same in all).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kx {

// One byte with its ASCII letter case changed; every other byte unchanged.
inline char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
inline char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether every byte (code unit) is below 0x80. Eight bytes (four code
// units) at a time: names, actions and answers all pass here.
inline bool IsAscii(std::string_view text) {
  std::size_t i = 0;
  for (std::uint64_t chunk; i + sizeof chunk <= text.size(); i += sizeof chunk) {
    std::memcpy(&chunk, text.data() + i, sizeof chunk);
    if (chunk & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

inline bool IsAscii(std::u16string_view text) {
  std::size_t i = 0;
  for (std::uint64_t chunk; i + 4 <= text.size(); i += 4) {
    std::memcpy(&chunk, text.data() + i, sizeof chunk);
    if (chunk & 0xFF80FF80FF80FF80ull) return false;
  }
  for (; i < text.size(); ++i)
    if (text[i] >= 0x80) return false;
  return true;
}

namespace detail {
template <const std::string_view& Text>
inline constexpr auto kWideAsciiUnits = [] {
  std::array<char16_t, Text.size()> units{};
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // A byte past ASCII would need a real conversion: refuse to compile.
    if (static_cast<unsigned char>(Text[i]) >= 0x80) throw "WideAscii needs an ASCII text";
    units[i] = static_cast<char16_t>(Text[i]);
  }
  return units;
}();
}  // namespace detail

// The UTF-16 form of an ASCII text of a message table, made at compile
// time: for names that are compared or passed on every call (entry points,
// event types), where a conversion per call would cost an allocation.
template <const std::string_view& Text>
constexpr std::u16string_view WideAscii() {
  return {detail::kWideAsciiUnits<Text>.data(), Text.size()};
}

}  // namespace kx
