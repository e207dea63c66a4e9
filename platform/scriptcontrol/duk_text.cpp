#include "platform/scriptcontrol/duk_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kx {

namespace {

// Most text crossing into and out of scripts (event names, paths, action
// names, answers) is ASCII, which is the same in both encodings: runs of
// it are found and copied a machine word at a time.

constexpr std::uint64_t kHighUnitBits = 0xFF80FF80FF80FF80ull;
constexpr std::uint64_t kHighByteBits = 0x8080808080808080ull;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Four ASCII code units (one word) as their four bytes.
std::uint32_t NarrowFour(std::uint64_t units) {
  std::uint64_t x = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>(x | (x >> 16));
}

// Four ASCII bytes as their four code units (one word).
std::uint64_t WidenFour(std::uint32_t bytes) {
  std::uint64_t x = bytes;
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

// Copies the run of code units below 0x80 that starts at `pos` to `out` as
// bytes; answers the run's end.
std::size_t CopyAsciiRun(std::u16string_view text, std::size_t pos, char*& out) {
  const char16_t* units = text.data();
  if constexpr (kLittleEndian) {
    std::uint64_t chunk = 0;
    while (pos + 4 <= text.size() && (std::memcpy(&chunk, units + pos, 8), (chunk & kHighUnitBits) == 0)) {
      const std::uint32_t four = NarrowFour(chunk);
      std::memcpy(out, &four, 4);
      out += 4;
      pos += 4;
    }
  }
  for (; pos < text.size() && units[pos] < 0x80; ++pos) *out++ = static_cast<char>(units[pos]);
  return pos;
}

// Copies the run of bytes below 0x80 that starts at `pos` to `out` as code
// units; answers the run's end.
std::size_t CopyAsciiRun(std::string_view bytes, std::size_t pos, char16_t*& out) {
  const char* data = bytes.data();
  if constexpr (kLittleEndian) {
    std::uint64_t chunk = 0;
    while (pos + 8 <= bytes.size() && (std::memcpy(&chunk, data + pos, 8), (chunk & kHighByteBits) == 0)) {
      const std::uint64_t low = WidenFour(static_cast<std::uint32_t>(chunk));
      const std::uint64_t high = WidenFour(static_cast<std::uint32_t>(chunk >> 32));
      std::memcpy(out, &low, 8);
      std::memcpy(out + 4, &high, 8);
      out += 8;
      pos += 8;
    }
  }
  for (; pos < bytes.size() && static_cast<unsigned char>(data[pos]) < 0x80; ++pos)
    *out++ = static_cast<unsigned char>(data[pos]);
  return pos;
}

// Encodes `text` into `out`, which has room for three bytes per code unit;
// answers the bytes written.
std::size_t EncodeCesu8(std::u16string_view text, char* out) {
  char* p = out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    pos = CopyAsciiRun(text, pos, p);
    if (pos == text.size()) break;
    const char16_t c = text[pos++];
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return static_cast<std::size_t>(p - out);
}

// Texts up to this many code units convert through a buffer on the stack:
// event names and data, member names and most arguments are short.
constexpr std::size_t kStackUnits = 256;

}  // namespace

std::string WideToCesu8(std::u16string_view text) {
  std::string out(text.size() * 3, '\0');
  out.resize(EncodeCesu8(text, out.data()));
  return out;
}

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one sequence at bytes[pos]: stores the code point and answers its
// length, or 0 when the bytes there form no sequence.
std::size_t DecodeAt(std::string_view bytes, std::size_t pos, char32_t& cp) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
  std::size_t left = bytes.size() - pos;
  unsigned char b0 = at(0);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (len == 0 || left < len) return 0;
  for (std::size_t i = 1; i < len; ++i)
    if (!IsContinuation(at(i))) return 0;
  if (len == 2) cp = (char32_t(b0 & 0x1F) << 6) | (at(1) & 0x3F);
  if (len == 3) cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(at(1) & 0x3F) << 6) | (at(2) & 0x3F);
  if (len == 4)
    cp = (char32_t(b0 & 0x07) << 18) | (char32_t(at(1) & 0x3F) << 12) |
         (char32_t(at(2) & 0x3F) << 6) | (at(3) & 0x3F);
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF) return 0;
  return len;
}

}  // namespace

namespace {

// Decodes `bytes` into `out`, which has room for one code unit per byte;
// answers the code units written.
std::size_t DecodeCesu8(std::string_view bytes, char16_t* out) {
  char16_t* p = out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    pos = CopyAsciiRun(bytes, pos, p);
    if (pos == bytes.size()) break;
    char32_t cp = 0;
    std::size_t len = DecodeAt(bytes, pos, cp);
    if (len == 0) {
      *p++ = u'\uFFFD';
      ++pos;
      continue;
    }
    pos += len;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *p++ = static_cast<char16_t>(0xD800 | (cp >> 10));
      *p++ = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      *p++ = static_cast<char16_t>(cp);
    }
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::u16string Cesu8ToWide(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  out.resize(DecodeCesu8(bytes, out.data()));
  return out;
}

void PushWide(duk_context* ctx, std::u16string_view text) {
  if (text.size() <= kStackUnits) {
    char buffer[kStackUnits * 3];
    duk_push_lstring(ctx, buffer, EncodeCesu8(text, buffer));
    return;
  }
  std::string bytes = WideToCesu8(text);
  duk_push_lstring(ctx, bytes.data(), bytes.size());
}

Variant GetWideVariant(duk_context* ctx, duk_idx_t idx) {
  duk_size_t len = 0;
  const char* bytes = duk_get_lstring(ctx, idx, &len);
  std::string_view view(bytes ? bytes : "", bytes ? len : 0);
  if (view.size() <= kStackUnits) {
    char16_t buffer[kStackUnits];
    return Variant::FromOleStr(std::u16string_view(buffer, DecodeCesu8(view, buffer)));
  }
  return Variant::FromOleStr(Cesu8ToWide(view));
}

std::u16string GetWide(duk_context* ctx, duk_idx_t idx) {
  duk_size_t len = 0;
  const char* bytes = duk_get_lstring(ctx, idx, &len);
  if (!bytes) return {};
  return Cesu8ToWide(std::string_view(bytes, len));
}

std::u16string SafeWide(duk_context* ctx, duk_idx_t idx) {
  duk_dup(ctx, idx);
  duk_size_t len = 0;
  const char* bytes = duk_safe_to_lstring(ctx, -1, &len);
  std::u16string text = Cesu8ToWide(std::string_view(bytes ? bytes : "", bytes ? len : 0));
  duk_pop(ctx);
  return text;
}

}  // namespace kx
