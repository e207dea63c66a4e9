/*
 * Passes UTF-8 through unchanged when the code page is UTF-8, otherwise converts through UTF-16.
 */
#include "scripthost/Messages.h"

#include "platform/text/codepage.h"

namespace kx::tambrel {

std::string Ansi(std::string_view utf8) {
  if (ActiveCodePage().IsUtf8()) return std::string(utf8);
  return WideToAnsi(Utf8ToWide(utf8));
}

}  // namespace kx::tambrel
