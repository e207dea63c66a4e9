#include "engine/front/fs_ipascal.h"

#include <cstddef>

namespace kx {

// Defined by the source that the build generates from the .xml file.
extern const char kPascalScriptGrammarXml[];
extern const std::size_t kPascalScriptGrammarXmlSize;

std::string_view PascalScriptGrammar() {
  return std::string_view(kPascalScriptGrammarXml, kPascalScriptGrammarXmlSize);
}

}  // namespace kx
