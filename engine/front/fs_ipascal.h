// The PascalScript grammar: the one language the engine registers itself.
// Its document is grammar/pascalscript.xml, compiled into the library.
#pragma once

#include <string_view>

namespace kx {

inline constexpr std::string_view kPascalScriptLanguage = "PascalScript";

// The grammar document's text, exactly as in grammar/pascalscript.xml.
std::string_view PascalScriptGrammar();

// Enters the grammar into the language registry under "PascalScript"
// (replacing any text registered under that name before).
void RegisterPascalScript();

}  // namespace kx
