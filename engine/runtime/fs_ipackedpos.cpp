#include "engine/runtime/fs_ipackedpos.h"

#include <charconv>
#include <cstring>

namespace kx {

namespace {

// The digits at `at` as a number without a leading zero, of at most ten
// digits; `at` moves behind them. False for no digits or another form.
bool TakeNumber(const char*& at, const char* end, std::uint64_t& value) {
  const char* const start = at;
  value = 0;
  while (at < end && static_cast<unsigned char>(*at - '0') < 10) value = value * 10 + static_cast<unsigned>(*at++ - '0');
  const std::size_t digits = static_cast<std::size_t>(at - start);
  return digits != 0 && digits <= 10 && (digits == 1 || *start != '0');
}

}  // namespace

std::uint64_t TfsPackedPos::Pack(std::string_view text) noexcept {
  const char* at = text.data();
  const char* const end = at + text.size();
  std::uint64_t line, column;
  if (!TakeNumber(at, end, line) || at == end || *at++ != ':' || !TakeNumber(at, end, column) || at != end) {
    return 0;
  }
  if ((line >> 32) != 0 || (column >> kLineShift) != 0) return 0;
  return kNumbers | (line << kLineShift) | column;
}

void TfsPackedPos::FreeText() noexcept { delete[] reinterpret_cast<char*>(static_cast<std::uintptr_t>(bits_)); }

void TfsPackedPos::Assign(std::string_view text) {
  if (const std::uint64_t packed = Pack(text)) {
    Release();
    bits_ = packed;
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
  if (&other == this) return;
  if (!other.IsText()) {
    Release();
    bits_ = other.bits_;
    return;
  }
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
