// The language registry: one process-wide table from language name to
// grammar text. A parser selects its language by name (TfsILParser::
// LoadGrammar); the engine's own PascalScript grammar is in the table from
// the first use on. Names compare without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace kx {

// Adds the pair, or replaces the text when the name is already present.
void RegisterLanguage(std::string_view name, std::string_view grammar_text);

// The grammar text registered under name; raises kx::Exception
// "Language '<name>' not found" when there is none.
std::string FindLanguageGrammar(std::string_view name);

}  // namespace kx
