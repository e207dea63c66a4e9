// Helpers of the parser, grammar and kxscript tests beyond tests/support.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/parse.h"

namespace kx::testing {

// The tree of the main block's statements: what stands between
// <program><compoundstmt pos="..."> and </compoundstmt><types/></program>.
inline std::string Statements(const std::string& tree) {
  const std::size_t open = tree.find('>', tree.find("<compoundstmt")) + 1;
  const std::size_t close = tree.rfind("</compoundstmt>");
  if (open == 0 || close == std::string::npos || close < open) return "(no main block in " + tree + ")";
  return tree.substr(open, close - open);
}

// The folder of the parser's fixtures (golden trees, fuzzer finds).
inline std::string ParserDataDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "parser").string();
}

}  // namespace kx::testing
