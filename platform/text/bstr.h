// Host strings: length-prefixed UTF-16 strings in the COM convention.
//
//   [uint32 byte length][UTF-16 code units ...][u'\0']
//                        ^ a BSTR points here
//
// A null BSTR is the empty string. Every module allocates and frees through
// the C heap, so a string allocated by the host can be freed by a plug-in
// and the other way round.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kx {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// The longest BSTR, in code units (its byte length must fit the header).
// Allocating a longer one throws std::length_error.
inline constexpr std::uint32_t kMaxBstrLength = 0x7FFFFFFE;

BSTR SysAllocString(const OLECHAR* text);  // up to the first NUL; null gives null
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);  // text may be null
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);            // null is allowed
std::uint32_t SysStringLen(BSTR text);    // in code units; 0 for null

inline std::u16string_view BstrView(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

// Stores a newly allocated copy of `value` in the caller's variable, freeing
// what it held first: the contract's rule for string results.
void StoreBstr(BSTR* variable, std::u16string_view value);

// Owns one BSTR and frees it when it goes.
class BStr {
 public:
  BStr() = default;
  explicit BStr(std::u16string_view text) : text_(SysAllocString(text)) {}
  BStr(const BStr&) = delete;
  BStr& operator=(const BStr&) = delete;
  BStr(BStr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  BStr& operator=(BStr&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ~BStr() { SysFreeString(text_); }

  static BStr Attach(BSTR text) {
    BStr s;
    s.text_ = text;
    return s;
  }
  BSTR Detach() { return std::exchange(text_, nullptr); }
  void Reset(BSTR text = nullptr) { SysFreeString(std::exchange(text_, text)); }

  BSTR Get() const { return text_; }
  // The variable to pass as a string result; the callee frees what it holds.
  BSTR* Out() { return &text_; }
  std::uint32_t Length() const { return SysStringLen(text_); }
  std::u16string_view View() const { return BstrView(text_); }

 private:
  BSTR text_ = nullptr;
};

}  // namespace kx
