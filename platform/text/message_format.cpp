/*
 * Copies a pattern to the output in one pass from left to right, filling its slots with argument
 * texts that MessageArg has already converted.
 */
#include "platform/text/message_format.h"

#include "platform/text/codepage.h"

namespace kx {

MessageArg::MessageArg(std::u16string_view text) : text_(WideToAnsi(text)) {}

std::string FormatMessage(std::string_view pattern, std::initializer_list<MessageArg> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  const MessageArg* next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A '%' that ends the pattern pairs with '\0', matches no directive and is copied.
    const char directive = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '%' && directive == '%') {
      out += '%';
      ++i;
    } else if (c == '%' && (directive == 's' || directive == 'd') && next != args.end()) {
      out += next->Text();
      ++next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kx
