#include "scripthost/BoolText.h"

#include "platform/locale/format_settings.h"
#include "platform/text/codepage.h"

namespace kx::tambrel {

// The English words are fixed; the locale's words come from the locale
// settings, which hold 8-bit text in the code page.
std::u16string BoolText(bool value, BoolWords words) {
  if (words == BoolWords::English) return value ? u"True" : u"False";
  const FormatSettings& settings = DefaultFormatSettings();
  return AnsiToWide(value ? settings.TrueBoolStr : settings.FalseBoolStr);
}

}  // namespace kx::tambrel
