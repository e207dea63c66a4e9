// UTF-8 <-> UTF-16. Both directions copy runs of ASCII first: nearly all text
// crossing the host contract is ASCII (actions, paths, event names).
#include "platform/text/utf8.h"

#include <cstdint>
#include <cstring>

#include "platform/text/codepage.h"

namespace kx {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The allowed range of the second byte of a sequence led by `lead`; the
// ranges exclude overlong forms, surrogates and code points past U+10FFFF.
struct ByteRange {
  unsigned char low, high;
};
ByteRange SecondByteRange(unsigned char lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

// Length of the sequence led by `lead`, 0 for a byte that cannot lead.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& codePoint,
                         std::size_t& prefix) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = SequenceLength(lead);
  prefix = 1;
  if (length == 0) return 0;
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  const ByteRange second = SecondByteRange(lead);
  for (std::size_t i = 1; i < length; ++i, ++prefix) {
    if (pos + i >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[pos + i]);
    const bool ok = i == 1 ? (c >= second.low && c <= second.high) : IsContinuation(c);
    if (!ok) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  codePoint = cp;
  return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The output is sized for the worst case first and trimmed at the end, so the
// loops write through a pointer; ASCII goes eight bytes (four units) a step.
std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out(text.size(), u'\0');  // never more units than bytes
  char16_t* dst = out.data();
  const char* src = text.data();
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (pos < size) {
    std::uint64_t chunk;
    while (pos + 8 <= size && (std::memcpy(&chunk, src + pos, 8), (chunk & 0x8080808080808080ull) == 0)) {
      for (int k = 0; k < 8; ++k) *dst++ = static_cast<unsigned char>(src[pos + k]);
      pos += 8;
    }
    while (pos < size && static_cast<unsigned char>(src[pos]) < 0x80) *dst++ = static_cast<unsigned char>(src[pos++]);
    if (pos == size) break;
    char32_t cp = 0;
    std::size_t prefix = 0;
    const std::size_t length = DecodeUtf8At(text, pos, cp, prefix);
    if (!length) {
      *dst++ = kReplacement;  // one per maximal broken sequence
    } else if (cp < 0x10000) {
      *dst++ = static_cast<char16_t>(cp);
    } else {
      cp -= 0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    pos += length ? length : prefix;
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

namespace {

char* PutUtf8(char* dst, char32_t cp) {
  if (cp < 0x800) {
    *dst++ = static_cast<char>(0xC0 | (cp >> 6));
  } else {
    if (cp < 0x10000) {
      *dst++ = static_cast<char>(0xE0 | (cp >> 12));
    } else {
      *dst++ = static_cast<char>(0xF0 | (cp >> 18));
      *dst++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    }
    *dst++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
  return dst;
}

}  // namespace

std::string WideToUtf8(std::u16string_view text) {
  std::string out(text.size() * 3, '\0');  // a unit needs at most three bytes
  char* dst = out.data();
  const char16_t* src = text.data();
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    std::uint64_t chunk;
    while (i + 4 <= size && (std::memcpy(&chunk, src + i, 8), (chunk & 0xFF80FF80FF80FF80ull) == 0)) {
      for (int k = 0; k < 4; ++k) *dst++ = static_cast<char>(src[i + k]);
      i += 4;
    }
    if (i == size) break;
    const char16_t c = src[i];
    if (c < 0x80) {
      *dst++ = static_cast<char>(c);
    } else if (IsHighSurrogate(c) && i + 1 < size && IsLowSurrogate(src[i + 1])) {
      dst = PutUtf8(dst, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{src[i + 1]} - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      dst = PutUtf8(dst, kReplacement);
    } else {
      dst = PutUtf8(dst, c);
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

}  // namespace kx
