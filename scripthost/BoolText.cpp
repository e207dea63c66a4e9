#include "scripthost/BoolText.h"

#include "platform/variant/variant.h"

namespace kx::tambrel {

// The English words are fixed; the locale's words are those of the
// platform's Variant conversion, which reads the locale settings.
std::u16string BoolText(bool value, BoolWords words) {
  if (words == BoolWords::English) return value ? u"True" : u"False";
  return Variant(value).ToOleStr();
}

}  // namespace kx::tambrel
