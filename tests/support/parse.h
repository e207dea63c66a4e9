// The syntax tree as text and a one-call PascalScript parse, for tests that
// link the front end (header only, so the other test folders need not).
#pragma once

#include <string>
#include <string_view>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "platform/classes/stream.h"

namespace kx::test {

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

// Parses text in `language` (PascalScript unless named) for host (a fresh
// one when none is given).
inline ParseOutcome Parse(std::string_view text, TfsParserHost* host = nullptr,
                          std::string_view language = kPascalScriptLanguage) {
  TfsParserHost ownHost;
  TfsParserHost& used = host != nullptr ? *host : ownHost;
  TfsILParser parser(used);
  parser.LoadGrammar(language);
  ParseOutcome outcome;
  outcome.ok = parser.BuildSyntaxTree(text);
  outcome.error = used.ErrorText;
  outcome.location = used.ErrorLocation;
  outcome.unit = used.ErrorUnitName;
  if (outcome.ok) outcome.tree = TreeText(parser.SyntaxTree());
  return outcome;
}

}  // namespace kx::test
