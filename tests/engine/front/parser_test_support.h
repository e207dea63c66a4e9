// Shared helpers of the parser, grammar and kxscript tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "platform/classes/stream.h"

namespace kx::testing {

// The document as SaveToStream writes it, without the XML declaration.
inline std::string TreeText(const TfsXMLDocument& document) {
  TMemoryStream stream;
  document.SaveToStream(stream);
  const std::string& text = stream.Bytes();
  const std::size_t body = text.find("?>");
  return body == std::string::npos ? text : text.substr(body + 2);
}

struct ParseOutcome {
  bool ok = false;
  std::string error;     // ErrorText
  std::string location;  // ErrorLocation
  std::string unit;      // ErrorUnitName
  std::string tree;      // TreeText of the syntax tree (after success)
};

// Parses text as PascalScript for host (a fresh one when none is given).
inline ParseOutcome Parse(std::string_view text, TfsParserHost* host = nullptr) {
  TfsParserHost own_host;
  TfsParserHost& used = host != nullptr ? *host : own_host;
  TfsILParser parser(used);
  parser.LoadGrammar(kPascalScriptLanguage);
  ParseOutcome outcome;
  outcome.ok = parser.BuildSyntaxTree(text);
  outcome.error = used.ErrorText;
  outcome.location = used.ErrorLocation;
  outcome.unit = used.ErrorUnitName;
  if (outcome.ok) outcome.tree = TreeText(parser.SyntaxTree());
  return outcome;
}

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

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

}  // namespace kx::testing
