// One run of TfsILParser::BuildSyntaxTree: the output line list, the
// recorded error and the matching of grammar elements. Private to the
// parser's sources.
//
// Output lines hold one tag each. Every failed element leaves the list and
// the tokenizer as they were when it started, so backtracking is a
// truncation. An element that wraps its output in a node reserves the
// line for its opening tag when it starts and fills it when it succeeds, so
// wrapping never moves the lines already written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_iilparser_grammar.h"

namespace kx {

class TfsILParser::Run {
 public:
  explicit Run(TfsILParser& parser);

  // Matches the start rule at the tokenizer's position. True when it matched
  // and no error was recorded.
  bool MatchProgram(const TfsGrammarElement& program);

  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines to be consumed; DropLines afterwards.
  std::vector<std::string>& TakeLines() { return lines_; }
  void DropLines() { std::vector<std::string>().swap(lines_); }
  // The first recorded error, its line:column and, for an error in a used
  // unit, the unit's name. All empty when none was recorded.
  const std::string& Message() const { return message_; }
  const std::string& Position() const { return position_; }
  const std::string& ErrorUnit() const { return error_unit_; }
  bool TooDeep() const { return too_deep_; }

 private:
  bool Match(const TfsGrammarElement& e);
  bool MatchBody(const TfsGrammarElement& e, int start, std::size_t start_line);
  // Out of line (noinline) so that the frames of the recursion stay small.
  [[gnu::noinline]] bool MatchTerminal(const TfsGrammarElement& e, int start, std::size_t start_line);
  bool MatchChildren(const TfsGrammarElement& e);
  bool MatchSwitch(const TfsGrammarElement& e, int start);
  bool MatchOptional(const TfsGrammarElement& e, int start);
  bool MatchLoop(const TfsGrammarElement& e, int start);
  std::string_view TakeToken(const TfsGrammarElement& e);
  bool TokenFits(const TfsGrammarElement& e, std::string_view token) const;

  [[gnu::noinline]] void CloseElement(const TfsGrammarElement& e, int start, std::size_t start_line);
  [[gnu::noinline]] void EmitAdd(const TfsGrammarElement& e, std::string_view token);
  [[gnu::noinline]] void EmitBracketCall(std::string_view raw_text);
  [[gnu::noinline]] void RecordSyntaxError(const TfsGrammarElement& e, int start);
  [[gnu::noinline]] void RecordTooDeep();
  void ForgiveError();
  std::string FirstTokenPosition(int start);
  int FirstTokenStart(int start);  // where the first token at or behind start begins

  // Units (fs_iilparser_units.cpp).
  [[gnu::noinline]] void LoadUsedUnits(std::size_t start_line);
  void LoadUnit(const std::string& name);
  std::string UnitSource(const std::string& name);

  TfsILParser& parser_;
  TfsParser& tokenizer_;
  int depth_;
  std::vector<std::string> lines_;
  std::string token_;  // the last number or string taken
  std::string message_;
  std::string position_;
  std::string error_unit_;
  bool term_ = false;
  bool too_deep_ = false;
};

}  // namespace kx
