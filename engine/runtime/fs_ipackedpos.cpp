/*
 * Packs a "line:column" text into one 64-bit word and turns it back into the same text. Assigning
 * tries the two-number form first and falls back to a heap copy of the characters, and reading
 * back either prints the digits or copies that block. Only numbers that print exactly as they were
 * written are packed, so nothing is lost on the way.
 */
#include "engine/runtime/fs_ipackedpos.h"

#include <charconv>
#include <cstring>

namespace kx {

namespace {

// A number as std::to_chars writes it (no sign, no leading zero), below
// `limit`; false for any other text.
bool CanonicalNumber(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
  // "007" is refused because the zeros could not be given back. Ten digits cover both limits and
  // cannot overflow 64 bits.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value < limit;
}

}  // namespace

void TfsPackedPos::Release() noexcept {
  if (IsText()) delete[] reinterpret_cast<char*>(static_cast<std::uintptr_t>(bits_));
  bits_ = 0;
}

void TfsPackedPos::Assign(std::string_view text) {
  const std::size_t colon = text.find(':');
  std::uint64_t line = 0, column = 0;
  if (colon != std::string_view::npos &&
      CanonicalNumber(text.substr(0, colon), std::uint64_t{1} << 32, line) &&
      CanonicalNumber(text.substr(colon + 1), std::uint64_t{1} << kLineShift, column)) {
    Release();
    // "120:17" becomes kNumbers | 120 << 31 | 17; the top bit keeps "0:0" apart from empty.
    bits_ = kNumbers | (line << kLineShift) | column;
    return;
  }
  if (text.empty()) {
    Release();
    return;
  }
  const auto size = static_cast<std::uint32_t>(text.size());
  char* block = new char[sizeof size + text.size()];
  std::memcpy(block, &size, sizeof size);
  std::memcpy(block + sizeof size, text.data(), text.size());
  Release();  // after the copy: text may be this position's own
  bits_ = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
}

void TfsPackedPos::Assign(const TfsPackedPos& other) {
  // Without this test, Release would zero the very bits about to be copied.
  if (&other == this) return;
  if (!other.IsText()) {
    Release();
    bits_ = other.bits_;
    return;
  }
  // Goes through a temporary string, so each position owns its own block.
  Assign(other.Text());
}

std::string TfsPackedPos::Text() const {
  if (bits_ == 0) return {};
  if (IsText()) {
    const char* block = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(bits_));
    std::uint32_t size;
    std::memcpy(&size, block, sizeof size);
    return std::string(block + sizeof size, size);
  }
  char digits[24];
  char* at = std::to_chars(digits, digits + 11, (bits_ & ~kNumbers) >> kLineShift).ptr;
  *at++ = ':';
  at = std::to_chars(at, digits + sizeof digits, bits_ & kColumnMask).ptr;
  return std::string(digits, static_cast<std::size_t>(at - digits));
}

}  // namespace kx
