// The system's ANSI code page: the one place where 8-bit text inside the
// plug-ins meets the UTF-16 text of the host and of scripts.
//
// The active code page is UTF-8 unless the environment variable KX_CODEPAGE
// names another one (read once, on first use): "UTF-8" (also "UTF8",
// "CP65001") or any single-byte code page that iconv knows, such as "CP1251"
// or "ISO-8859-1". An unknown or multi-byte name falls back to UTF-8 with one
// message on standard error, so a typo never stops a plug-in.
//
// Rules of the conversions:
//   UTF-8       invalid bytes decode to U+FFFD, one per maximal invalid
//               sequence; an unpaired surrogate encodes as U+FFFD.
//   single-byte a character the code page lacks becomes '?' (a surrogate
//               pair is one character, so one '?'); a byte the code page
//               leaves undefined decodes to the code point of the same value
//               (U+0080..U+00FF), so 8-bit text survives the round trip.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/bstr.h"

namespace kx {

// UTF-8 <-> UTF-16, independent of the active code page.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);

// One code page. Immutable once built, so every thread may use it.
class CodePage {
 public:
  // The code page named `name`; throws kx::Exception with a message naming
  // it when iconv does not know it or it is not single-byte.
  static std::unique_ptr<const CodePage> Open(std::string_view name);
  static std::unique_ptr<const CodePage> Utf8();

  bool IsUtf8() const { return utf8_; }
  const std::string& Name() const { return name_; }

  std::u16string ToWide(std::string_view text) const;
  std::string FromWide(std::u16string_view text) const;
  // Leaves `text` as it comes back from a trip through this page, the same
  // as ToWide(FromWide(text)) in one pass without the 8-bit copy: with
  // UTF-8 only an unpaired surrogate is lost (to U+FFFD); with a
  // single-byte page every character goes to its byte and back, and a
  // surrogate pair, one character, becomes one '?'.
  void RoundTrip(std::u16string& text) const;

  // One byte as a character and back (single-byte code pages); FromChar
  // answers '?' for characters the code page lacks.
  char16_t ToChar(unsigned char byte) const { return toWide_[byte]; }
  unsigned char FromChar(char16_t c) const { return fromWide_[c]; }

 private:
  CodePage() = default;
  void BuildReverse();

  std::string name_;
  bool utf8_ = false;
  std::array<char16_t, 256> toWide_{};
  // The byte of every UTF-16 unit ('?' where the page has none): 64 KiB
  // that make FromWide one look-up per character.
  std::vector<unsigned char> fromWide_;
};

// The active code page (see the top of this file).
const CodePage& ActiveCodePage();
// Replaces the active code page: start-up and tests only. Pages once active
// stay alive, so a thread still converting with the old one is safe.
void SetActiveCodePage(std::string_view name);

// Conversions through the active code page: every 8-bit text that crosses to
// the host or to a script goes through these.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// BSTR conveniences: a null BSTR is the empty string; its length prefix
// counts, so embedded NULs are kept. The const overloads take NUL-terminated
// text (u"literals"), which is no BSTR and has no length prefix.
std::string WideToAnsi(BSTR text);
std::string WideToUtf8(BSTR text);
std::string WideToAnsi(const OLECHAR* text);
std::string WideToUtf8(const OLECHAR* text);
BStr AnsiToBstr(std::string_view text);
BStr Utf8ToBstr(std::string_view text);
// The contract's string result from 8-bit text: frees what the caller's
// variable held and stores the converted text.
void StoreAnsi(BSTR* variable, std::string_view text);

}  // namespace kx
