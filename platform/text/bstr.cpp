/*
 * Allocates, measures and frees length-prefixed UTF-16 strings. Each allocation ends in
 * SysAllocStringLen, which writes the byte count in front of the characters; SysStringLen and
 * SysFreeString step back to that header, so they accept only pointers made with this layout, or
 * null.
 */
#include "platform/text/bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kx {

namespace {

std::uint32_t* Header(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // The header counts bytes in 32 bits: longer text cannot be a BSTR.
  if (length > kMaxBstrLength) throw std::length_error("string too long for a BSTR");
  // Three units take 4 + (3 + 1) * 2 = 12 bytes, with 6 in the header: the terminator is allocated
  // but not counted.
  const std::size_t bytes = sizeof(std::uint32_t) + (std::size_t{length} + 1) * sizeof(OLECHAR);
  void* block = std::malloc(bytes);
  if (!block) throw std::bad_alloc();
  auto* header = static_cast<std::uint32_t*>(block);
  *header = length * static_cast<std::uint32_t>(sizeof(OLECHAR));
  auto* chars = reinterpret_cast<OLECHAR*>(header + 1);
  if (text && length) std::memcpy(chars, text, length * sizeof(OLECHAR));
  else if (length) std::memset(chars, 0, length * sizeof(OLECHAR));
  chars[length] = u'\0';
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocString(std::u16string_view(text));
}

BSTR SysAllocString(std::u16string_view text) {
  // Checked before the cast, which would cut a size of 0x100000001 to 1.
  if (text.size() > kMaxBstrLength) throw std::length_error("string too long for a BSTR");
  return SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
}

void SysFreeString(BSTR text) {
  if (text) std::free(Header(text));
}

std::uint32_t SysStringLen(BSTR text) {
  return text ? *Header(text) / static_cast<std::uint32_t>(sizeof(OLECHAR)) : 0;
}

void StoreBstr(BSTR* variable, std::u16string_view value) {
  BSTR fresh = SysAllocString(value);  // allocate first: a failure keeps the old value
  // The copy is already made, so `value` may view the very string freed here.
  SysFreeString(*variable);
  *variable = fresh;
}

}  // namespace kx
