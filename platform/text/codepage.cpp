// Code pages: UTF-8 by default, single-byte pages through tables that iconv
// fills once, so a conversion is a table look-up per byte and never touches
// iconv (whose descriptors are not thread-safe).
#include "platform/text/codepage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/exceptions.h"
#include "platform/text/ascii.h"
#include "platform/text/message_format.h"
#include "platform/text/text_messages.h"
#include "platform/text/utf8.h"

namespace kx {

namespace {

bool IsUtf8Name(std::string_view name) {
  std::string folded;
  for (char c : name)
    if (c != '-' && c != '_') folded.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
  return folded == "UTF8" || folded == "CP65001";
}

// Owns one iconv descriptor.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one byte to UTF-16LE (flushing any state the page keeps) and
  // answers the number of code units written to `units`, -1 when the byte
  // only starts a longer sequence (a multi-byte page).
  int DecodeByte(unsigned char byte, char16_t (&units)[4]) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char raw[sizeof units];
    char* inPtr = in;
    char* outPtr = raw;
    std::size_t inLeft = 1, outLeft = sizeof raw;
    const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc == static_cast<std::size_t>(-1) && errno == EINVAL) return -1;
    if (rc == static_cast<std::size_t>(-1)) return 0;  // undefined in this page
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    const std::size_t bytes = sizeof raw - outLeft;
    for (std::size_t i = 0; i + 1 < bytes; i += 2)
      units[i / 2] = static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                           (static_cast<unsigned char>(raw[i + 1]) << 8));
    return static_cast<int>(bytes / 2);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::unique_ptr<const CodePage> CodePage::Utf8() {
  std::unique_ptr<CodePage> page(new CodePage);
  page->name_ = "UTF-8";
  page->utf8_ = true;
  return page;
}

std::unique_ptr<const CodePage> CodePage::Open(std::string_view name) {
  if (IsUtf8Name(name)) return Utf8();
  const std::string nameZ(name);
  Iconv cd("UTF-16LE", nameZ.c_str());
  if (name.empty() || !cd.ok()) throw Exception(FormatMessage(text::msg::kUnknownCodePage, {name}));
  std::unique_ptr<CodePage> page(new CodePage);
  page->name_ = nameZ;
  for (int b = 0; b < 256; ++b) {
    char16_t units[4] = {};
    const int count = cd.DecodeByte(static_cast<unsigned char>(b), units);
    const bool ascii = b < 0x80;
    if (count < 0 || (ascii && (count != 1 || units[0] != b)))
      throw Exception(FormatMessage(text::msg::kNotSingleByte, {name}));
    // A byte the page leaves undefined (or maps to more than one unit) keeps
    // its own value, so 8-bit text survives the round trip.
    page->toWide_[b] = count == 1 ? units[0] : static_cast<char16_t>(b);
  }
  page->BuildReverse();
  return page;
}

void CodePage::BuildReverse() {
  fromWide_.assign(0x10000, '?');
  for (int c = 0; c < 0x80; ++c) fromWide_[c] = static_cast<unsigned char>(c);
  // Downwards, so that when two bytes share a character the lower one wins.
  for (int b = 255; b >= 0x80; --b)
    if (toWide_[b] >= 0x80) fromWide_[toWide_[b]] = static_cast<unsigned char>(b);
}

std::u16string CodePage::ToWide(std::string_view text) const {
  if (utf8_) return Utf8ToWide(text);
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = toWide_[static_cast<unsigned char>(text[i])];
  return out;
}

std::string CodePage::FromWide(std::u16string_view text) const {
  if (utf8_) return WideToUtf8(text);
  std::string out(text.size(), '\0');
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (pair) ++i;  // one character beyond the page: one '?'
    out[n++] = static_cast<char>(pair ? '?' : fromWide_[c]);
  }
  out.resize(n);
  return out;
}

void CodePage::RoundTrip(std::u16string& text) const {
  if (IsAscii(text)) return;  // ASCII passes every code page unchanged
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (utf8_) {
      if (pair) {
        text[out++] = c;
        text[out++] = text[++i];
      } else {
        text[out++] = IsHighSurrogate(c) || IsLowSurrogate(c) ? u'\uFFFD' : c;
      }
      continue;
    }
    if (pair) ++i;
    text[out++] = ToChar(pair ? static_cast<unsigned char>('?') : FromChar(c));
  }
  text.resize(out);
}

namespace {

// Every page that was ever active stays alive: a thread may still be
// converting with it while another replaces it.
struct ActivePage {
  std::mutex lock;
  std::vector<std::unique_ptr<const CodePage>> pages;
  std::atomic<const CodePage*> current{nullptr};

  void Install(std::unique_ptr<const CodePage> page) {
    std::lock_guard<std::mutex> guard(lock);
    current.store(page.get());
    pages.push_back(std::move(page));
  }
};

std::unique_ptr<const CodePage> FromEnvironment() {
  const char* name = std::getenv("KX_CODEPAGE");
  if (!name || !*name) return CodePage::Utf8();
  try {
    return CodePage::Open(name);
  } catch (const Exception& e) {
    std::fputs(FormatMessage(text::msg::kCodePageFallback, {e.what()}).c_str(), stderr);
    return CodePage::Utf8();
  }
}

// Freed when the library that holds it unloads (a plug-in's copy at dlclose),
// so leak checkers see nothing left behind.
ActivePage& Active() {
  static ActivePage active;
  static const bool installed = (active.Install(FromEnvironment()), true);
  (void)installed;
  return active;
}

}  // namespace

const CodePage& ActiveCodePage() { return *Active().current.load(); }

void SetActiveCodePage(std::string_view name) { Active().Install(CodePage::Open(name)); }

std::u16string AnsiToWide(std::string_view text) { return ActiveCodePage().ToWide(text); }
std::string WideToAnsi(std::u16string_view text) { return ActiveCodePage().FromWide(text); }

std::string WideToAnsi(BSTR text) { return WideToAnsi(BstrView(text)); }
std::string WideToUtf8(BSTR text) { return WideToUtf8(BstrView(text)); }
std::string WideToAnsi(const OLECHAR* text) { return WideToAnsi(std::u16string_view(text ? text : u"")); }
std::string WideToUtf8(const OLECHAR* text) { return WideToUtf8(std::u16string_view(text ? text : u"")); }
BStr AnsiToBstr(std::string_view text) { return BStr(AnsiToWide(text)); }
BStr Utf8ToBstr(std::string_view text) { return BStr(Utf8ToWide(text)); }
void StoreAnsi(BSTR* variable, std::string_view text) { StoreBstr(variable, AnsiToWide(text)); }

}  // namespace kx
