// Any text given to BuildSyntaxTree with the PascalScript grammar ends in
// a tree or in a syntax error with its position. Used units come from
// OnGetUnit: the unit "self" is the input itself (a unit that uses itself),
// "small" a fixed unit, every other name an empty text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kx::TfsParserHost host;
  host.OnGetUnit = [&text](kx::TfsParserHost&, const std::string& name, std::string& unit) {
    if (name == "self") unit = text;
    if (name == "small") unit = "uses 'self'; var v: Integer; begin v := 1 end.";
  };
  kx::TfsILParser parser(host);
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  bool ok = false;
  try {
    ok = parser.BuildSyntaxTree(text);
  } catch (const kx::Exception&) {
    return 0;  // a language directive naming an unknown language
  }
  if (ok) {
    if (parser.SyntaxTree().Root()->Name != "program" || !host.ErrorText.empty()) std::abort();
  } else if (host.ErrorText.empty() || host.ErrorLocation.empty()) {
    std::abort();  // every failure of this grammar records a message
  }
  return 0;
}
