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

// Which parts of a syntax tree may wait until a reader asks for them
// (TfsILParser::SetDeferral): an element directly under the root whose name
// `defers` accepts is built with its leading children that `leads` accepts,
// and the rest of it stays in the parser's compact output until
// CompleteElement. An element with such a leading child anywhere behind
// the rest is built whole. Names are compared by the functions.
struct TfsTreeDeferral {
  bool (*defers)(std::string_view name);
  bool (*leads)(std::string_view name);
};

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
  // The whole tree: parts still deferred are built first.
  TfsXMLDocument& SyntaxTree();

  // A reader that walks the tree front to back and wants no more of it in
  // memory than it is looking at (the compiler) lets parts wait: with a
  // deferral set, BuildSyntaxTree leaves them out, PartialSyntaxTree gives
  // the tree as it is, and CompleteElement builds what one element still
  // lacks (nothing when it lacks nothing). A deferred part costs its
  // compact output entries, not its elements. The deferral is not owned.
  void SetDeferral(const TfsTreeDeferral* deferral) { deferral_ = deferral; }
  TfsXMLDocument& PartialSyntaxTree() { return *syntax_tree_; }
  void CompleteElement(const TfsXMLItem& element);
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
  class DeferredTree;  // what a BuildSyntaxTree left for later

  // Deferred parts point into the text and the grammar: they are built
  // before either changes.
  void CompleteAll();

  int StartOfProgram();
  void ApplyParserSettings();
  bool InUsesList(std::string_view name) const;

  TfsParserHost& host_;  // not owned
  TfsXMLDocument grammar_document_;
  std::unique_ptr<TfsGrammar> grammar_;
  std::unique_ptr<TfsXMLDocument> syntax_tree_;
  const TfsTreeDeferral* deferral_ = nullptr;  // not owned
  std::unique_ptr<DeferredTree> deferred_;  // parts of syntax_tree_ not yet built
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
