// TfsILParser turns a source text into a syntax tree: an XML document whose
// elements are named by the grammar's node and add attributes and carry the
// source positions of what they stand for. It knows nothing of any language:
// it walks the rules of the grammar chosen by LoadGrammar against the
// tokenizer, backtracking on failure. Used units are parsed by nested
// parsers and spliced into the tree.
//
// Syntax errors are not exceptions: BuildSyntaxTree returns false and leaves
// the grammar's message and its line:column in the host's error fields.
// Exceptions ("Invalid language definition", "Language '...' not found",
// "Invalid file format", file errors of units) leave the fields untouched.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/front/fs_iilparser_host.h"
#include "engine/front/fs_iparser.h"
#include "engine/front/fs_xml.h"

namespace kx {

class TfsGrammar;
struct TfsGrammarElement;

class TfsILParser {
 public:
  // Grammar elements matched inside one another, counted across nested unit
  // parsers. Deeper input is a syntax error (front::msg::kNestingTooDeep),
  // not a stack overflow; a level of parentheses or begin costs about ten.
  static constexpr int kMaxNesting = 4000;

  // host: the script object the parser works for (not owned; outlives it).
  explicit TfsILParser(TfsParserHost& host);
  ~TfsILParser();
  TfsILParser(const TfsILParser&) = delete;
  TfsILParser& operator=(const TfsILParser&) = delete;

  // Selects the registered language: resets the tokenizer, remembers the
  // name, reads the grammar and applies its parser settings.
  void LoadGrammar(std::string_view language_name);

  // Parses text with the loaded grammar. True when it parsed without error;
  // the tree is then in SyntaxTree(), which is replaced only on success.
  bool BuildSyntaxTree(std::string_view text);

  TfsParserHost& Host() const { return host_; }
  TfsXMLDocument& SyntaxTree() { return *syntax_tree_; }
  TfsXMLDocument& GrammarDocument() { return grammar_document_; }
  TfsParser& Tokenizer() { return tokenizer_; }
  const std::string& LanguageName() const { return language_name_; }
  // False when the grammar says undeclared identifiers are Variants.
  bool NeedDeclare() const { return need_declare_; }
  // Name of the unit being parsed or compiled; empty for the main text.
  const std::string& UnitName() const { return unit_name_; }
  void SetUnitName(std::string name) { unit_name_ = std::move(name); }
  // Units already included (compared ignoring case).
  const std::vector<std::string>& UsesList() const { return uses_; }

  // Matching skips the alternatives that cannot begin with the token at
  // hand (see TfsGrammar::Predict); the tree and the errors are the same
  // either way. Off: every alternative is tried, for comparing the two.
  void SetPredictive(bool on) { predictive_ = on; }

 private:
  class Run;  // the state of one BuildSyntaxTree
  friend class Run;

  int StartOfProgram();
  void ApplyParserSettings();
  bool InUsesList(std::string_view name) const;

  TfsParserHost& host_;  // not owned
  TfsXMLDocument grammar_document_;
  std::unique_ptr<TfsGrammar> grammar_;
  std::unique_ptr<TfsXMLDocument> syntax_tree_;
  TfsParser tokenizer_;
  std::string language_name_;
  bool need_declare_ = true;
  std::string unit_name_;
  std::vector<std::string> uses_;
  int nesting_base_ = 0;  // nesting already used by the parsers outside this one
  bool predictive_ = true;
  // Of the last BuildSyntaxTree that failed: the unit the error lies in
  // (empty: this text) and whether it was the nesting limit.
  std::string failed_unit_;
  bool failed_too_deep_ = false;
};

}  // namespace kx
