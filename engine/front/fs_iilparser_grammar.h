// A grammar document seen as a graph of rule elements, built once per
// LoadGrammar so that matching never searches attribute texts or rule
// names. Private to the parser.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

class TfsXMLItem;
class TfsParser;

// What stands at a position, as far as the choice of alternatives goes: the
// byte at which the next token begins, or for a reserved word its place in
// the tokenizer's reserved-word list (kReservedClass + index).
using TfsLookahead = int;
inline constexpr int kReservedClass = 256;
inline constexpr int kMaxReservedClasses = 256;
using TfsLookaheadSet = std::bitset<kReservedClass + kMaxReservedClasses>;

enum class TfsGrammarKind : std::uint8_t {
  kRule,            // a direct child of the grammar root
  kChar,            // one punctuation character
  kKeyword,         // a word, reserved or not
  kIdent,           // a word that is not reserved
  kNumber,
  kString,
  kFrString,        // raw text up to the matching ">"
  kEol,             // a line end
  kSequence,
  kSwitch,
  kOptionalSwitch,
  kOptional,
  kLoop,
  kOptionalLoop,
  kReference,       // any other name: the rule of that name
};

struct TfsGrammarElement;

// The children of an element, kept by the grammar: a range held as its two
// ends, which is what walking it needs.
class TfsGrammarChildren {
 public:
  using Link = const TfsGrammarElement*;
  TfsGrammarChildren() = default;
  TfsGrammarChildren(const Link* first, const Link* last) : first_(first), last_(last) {}
  const Link* begin() const { return first_; }
  const Link* end() const { return last_; }
  std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }
  bool empty() const { return first_ == last_; }
  Link front() const { return *first_; }

 private:
  const Link* first_ = nullptr;
  const Link* last_ = nullptr;
};

struct TfsGrammarElement {
  TfsGrammarKind kind = TfsGrammarKind::kSequence;
  std::size_t index = 0;  // place in the grammar's element list
  bool IsTerminal() const { return kind >= TfsGrammarKind::kChar && kind <= TfsGrammarKind::kFrString; }

  // Texts kept by the grammar (TfsGrammar), which the elements view.
  std::string_view name;     // element name, lower case
  std::string_view text;     // "text", lower case: the expected token, or a loop's separator
  std::string_view node;     // "node", lower case
  std::string_view add;      // "add" as written
  std::string_view addtext;  // "addtext" as written
  std::string_view error;    // message of the errors entry that "err" names; empty: none
  bool term = false;         // term="1": the failure may end an enclosing loop
  bool skip_blanks = true;   // char: skip="0" reads the character right at the position
  bool loop_forgives = false;  // loop: skip="1"
  // From node: the element wraps its output in an element of that name
  // (expr: with pos1 too), or turns its output into used units ("uses").
  bool wraps = false;
  bool is_expr = false;
  bool loads_units = false;

  // node and add names that the tree can take as they are (no blank,
  // bracket, slash or other character that the XML reader treats apart).
  bool plain_node = true;
  bool plain_add = true;

  TfsGrammarChildren children;
  // For a reference: the rule it names, or none when the grammar lacks it
  // (reported when the parse reaches the reference).
  const TfsGrammarElement* rule = nullptr;

  // Prediction (TfsGrammar::Predict). With a lookahead outside first, an
  // element reads nothing: it matches empty when nullable and fails
  // otherwise. When that attempt could record no error, reach no nesting
  // limit and has no other effect (predictable), and, for a match, leaves
  // no output (quiet_empty), the parser skips it and takes the result.
  TfsLookaheadSet first;
  bool nullable = false;     // matches empty when nothing of first stands there
  bool quiet_empty = false;  // matching empty writes nothing
  bool predictable = false;  // the failing attempt has no effect besides failing
  bool may_record = false;   // the failing attempt may record a syntax error
  int fail_depth = 0;        // nesting levels the failing attempt goes below this one
  // Summaries of the above for the parser: the prediction may be taken
  // while no error is recorded (foreseeable) or once one is (foreseeable_later).
  bool foreseeable = false;
  bool foreseeable_later = false;
  // What matching this element comes down to, when it has nothing of its
  // own (no node, add or err): a reference without children matches its
  // rule, a rule or sequence of one child that child. Matched in the same
  // frame, one level of nesting deeper.
  const TfsGrammarElement* passes_to = nullptr;
};

class TfsGrammar {
 public:
  // Builds the view of a grammar root (the language element). The root is
  // only read.
  explicit TfsGrammar(const TfsXMLItem& root);
  TfsGrammar(const TfsGrammar&) = delete;
  TfsGrammar& operator=(const TfsGrammar&) = delete;

  // The start rule, or none when the grammar has no program element.
  const TfsGrammarElement* Program() const { return program_; }

  // Works out, for every element, the lookaheads it can begin with under the
  // tokenizer's present settings (identifier characters, quotes, number
  // prefix, reserved words). Cheap; redone when those settings change.
  void Predict(const TfsParser& tokenizer);

  static constexpr int kUnbounded = 1 << 20;  // fail_depth of a cycle

 private:
  TfsGrammarElement& Build(const TfsXMLItem& item, bool is_rule);
  void ResolveReferences();
  std::string_view ErrorText(const std::string& err);
  std::string_view Keep(std::string_view text);
  void ComputeNullable();
  void CollectDescents();
  std::span<const TfsGrammarElement* const> Descent(const TfsGrammarElement& e) const {
    return std::span(descents_).subspan(descent_start_[e.index], descent_start_[e.index + 1] - descent_start_[e.index]);
  }
  // The elements in an order in which each comes behind every element of
  // its descent, except along a cycle (then `cyclic`); works out the fail
  // depths on the way.
  std::vector<TfsGrammarElement*> OrderByDescent(bool& cyclic);
  void ComputeFirst(const TfsParser& tokenizer, const std::vector<TfsGrammarElement*>& order, bool cyclic);

  // The tokenizer settings that the last Predict worked from.
  struct PredictedFor {
    bool done = false;
    std::bitset<256> identchars;
    std::string hexsequence;
    std::string stringquotes;
    std::vector<std::string> reserved;
  };
  PredictedFor predicted_for_;
  const TfsXMLItem* errors_ = nullptr;  // the parser's errors element, if any
  // Reserved whole before building, so that nothing they hold moves: the
  // elements, every element's children one after the other, and the texts
  // the elements view (those that would not fit go to overflow_).
  std::vector<TfsGrammarElement> elements_;
  std::vector<const TfsGrammarElement*> child_links_;
  std::string texts_;
  std::deque<std::string> overflow_;
  std::vector<TfsGrammarElement*> rules_;    // the root's children, in order
  std::vector<TfsGrammarElement*> references_;  // while building
  // While building: err name, index of its errors entry (-1: none); the
  // message of each entry, once kept.
  std::vector<std::pair<std::string, int>> error_names_;
  std::vector<std::string_view> error_messages_;
  // The descent of every element (see Predict), one after the other:
  // element i's is descents_[descent_start_[i] .. descent_start_[i + 1]).
  std::vector<const TfsGrammarElement*> descents_;
  std::vector<std::size_t> descent_start_;
  const TfsGrammarElement* program_ = nullptr;
};

}  // namespace kx
