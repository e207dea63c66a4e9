// What the grammar-driven parser needs of the script object it works for:
// the three error fields, the folders searched for used units, and the
// OnGetUnit hook. The script object (TfsScript) derives from this class; a
// host that only parses (kxscript --tree, tests) uses it as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kx {

class TfsParserHost {
 public:
  TfsParserHost() = default;
  virtual ~TfsParserHost() = default;
  TfsParserHost(const TfsParserHost&) = delete;
  TfsParserHost& operator=(const TfsParserHost&) = delete;

  // Outcome of the last parse or compile: the first error's message and its
  // line:column, and the unit it lies in (empty for the main text).
  std::string ErrorText;
  std::string ErrorLocation;
  std::string ErrorUnitName;

  // Folders searched in order for a unit named in a uses clause; an empty
  // entry stands for the current directory.
  std::vector<std::string> IncludePaths{std::string()};

  // Asked for a unit's text (sender, unit name, unit text to fill). When set,
  // the include paths are not searched; an empty text includes nothing.
  using TfsGetUnitEvent =
      std::function<void(TfsParserHost& sender, const std::string& unit_name, std::string& unit_text)>;
  TfsGetUnitEvent OnGetUnit;
};

}  // namespace kx
