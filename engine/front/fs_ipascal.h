// The PascalScript grammar: the one language the engine registers itself.
// Its document is grammar/pascalscript.xml, compiled into the library.
#pragma once

#include <string_view>

namespace kx {

inline constexpr std::string_view kPascalScriptLanguage = "PascalScript";

// The grammar document's text: grammar/pascalscript.xml without its
// comments and the layout between its tags (the same document, read in
// half the time). The language registry (fs_languages) holds it under
// "PascalScript" from its first use on; nothing needs to register it.
std::string_view PascalScriptGrammar();

}  // namespace kx
