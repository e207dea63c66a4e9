/*
 * Fills placeholders in one pass from left to right, so a "%s" inside an inserted argument is not
 * expanded again.
 */
#include "scripthost/Format.h"

#include "platform/text/codepage.h"

namespace kx::tambrel {

FmtArg::FmtArg(std::u16string_view text) : text_(WideToAnsi(text)) {}

std::string Format(std::string_view format, std::initializer_list<FmtArg> args) {
  std::string out;
  out.reserve(format.size() + 32);
  const FmtArg* next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // The '\0' stands for "nothing follows", so a final '%' is copied as it is.
    const char directive = i + 1 < format.size() ? format[i + 1] : '\0';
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

}  // namespace kx::tambrel
