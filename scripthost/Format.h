// The printf-like formatting of log lines and messages: "%s" takes text,
// "%d" a number, "%%" is a percent sign. Wide text is converted to the
// active code page. A placeholder without an argument stays as written,
// and a surplus argument is ignored, so a wrong table entry never crashes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx::tambrel {

class FmtArg {
 public:
  FmtArg(std::string_view text) : text_(text) {}
  FmtArg(const char* text) : text_(text ? text : "") {}
  FmtArg(const std::string& text) : text_(text) {}
  FmtArg(std::u16string_view text);
  FmtArg(const std::u16string& text) : FmtArg(std::u16string_view(text)) {}
  FmtArg(int number) : text_(std::to_string(number)) {}
  FmtArg(long number) : text_(std::to_string(number)) {}
  FmtArg(long long number) : text_(std::to_string(number)) {}
  FmtArg(unsigned long number) : text_(std::to_string(number)) {}

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// `format` is 8-bit text in the active code page.
std::string Format(std::string_view format, std::initializer_list<FmtArg> args);

}  // namespace kx::tambrel
