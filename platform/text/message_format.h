// Filling the slots of a message pattern, the one way every component
// turns its message tables (and log lines) into texts.
//
// "%s" and "%d" take the next argument, in order, whatever its kind;
// "%%" is one percent sign. A slot beyond the arguments stays as written
// and a surplus argument is ignored, so a wrong table entry never crashes.
// An argument's own slots are not filled again.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

// One argument of a message, already as text: 8-bit text as given, wide
// text converted to the active code page, an integer in decimal.
class MessageArg {
 public:
  MessageArg(std::string_view text) : text_(text) {}
  MessageArg(const char* text) : text_(text ? text : "") {}
  MessageArg(const std::string& text) : text_(text) {}
  MessageArg(std::u16string_view text);
  MessageArg(const std::u16string& text) : MessageArg(std::u16string_view(text)) {}
  template <std::integral Number>
  MessageArg(Number number) : text_(std::to_string(number)) {}

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string FormatMessage(std::string_view pattern, std::initializer_list<MessageArg> args);

}  // namespace kx
