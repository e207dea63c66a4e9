// Matching grammar elements against the tokenizer (TfsILParser::Run).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_iilparser_run.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/variant/var_errors.h"

namespace kx {

static_assert(sizeof(TfsOutputEntry) <= 4 * sizeof(void*));

std::uint32_t TfsOutputEntry::Narrow(std::size_t size) {
  if (size > UINT32_MAX) throw EOutOfMemory(variant::msg::kOutOfMemory);
  return static_cast<std::uint32_t>(size);
}

namespace {

using Kind = TfsGrammarKind;

// Case-insensitive equality of a token and a lower-case expected text
// (AnsiSameText compares ASCII texts without allocating).
bool SameTokenText(std::string_view token, std::string_view lower) { return AnsiSameText(token, lower); }

// Counts levels of nesting for as long as it lives.
class NestingLevels {
 public:
  explicit NestingLevels(int& depth) : depth_(depth) {}
  ~NestingLevels() { depth_ -= levels_; }
  NestingLevels(const NestingLevels&) = delete;
  NestingLevels& operator=(const NestingLevels&) = delete;
  void Enter() {
    ++depth_;
    ++levels_;
  }

 private:
  int& depth_;
  int levels_ = 0;
};

// A table with an entry per position of a text, every entry -1
// (unknown): written whole at once, so its pages are faulted in with one
// call.
template <class T>
std::vector<T, TfsLargeAllocator<T>> UnknownPerPosition(const TfsParser& tokenizer) {
  const auto size = static_cast<std::size_t>(tokenizer.Size()) + 2;
  std::vector<T, TfsLargeAllocator<T>> table;
  table.reserve(size);
  PrepareLarge(table.data(), 0, size * sizeof(T));
  table.assign(size, T{-1});
  return table;
}

}  // namespace

// The run starts on the text already loaded into the tokenizer.
TfsILParser::Run::Run(TfsILParser& parser)
    : parser_(parser),
      tokenizer_(parser.tokenizer_),
      predict_(parser.predictive_),
      depth_(parser.nesting_base_),
      token_start_(UnknownPerPosition<int>(parser.tokenizer_)),
      lookahead_(UnknownPerPosition<std::int16_t>(parser.tokenizer_)) {}

bool TfsILParser::Run::MatchProgram(const TfsGrammarElement& program) {
  const bool matched = Match(program);
  if (too_deep_) return false;
  return matched && message_.empty();
}

// Every element: on failure the position and the output go back to where
// the element began.
bool TfsILParser::Run::MatchElement(const TfsGrammarElement& element) {
  // An element that passes to another is matched as that one, in the same
  // frame; it still counts its level of nesting.
  NestingLevels levels(depth_);
  const TfsGrammarElement* chosen = &element;
  for (;;) {
    levels.Enter();
    if (depth_ > kMaxNesting) RecordTooDeep();
    if (too_deep_) return false;
    if (chosen->passes_to == nullptr) break;
    chosen = chosen->passes_to;
  }
  const TfsGrammarElement& e = *chosen;
  const int start = tokenizer_.Position();
  const std::size_t start_line = out_.size();
  if (e.wraps) out_.emplace_back();  // the opening tag, filled on success
  const bool result = MatchBody(e, start, start_line);
  if (!result) {
    tokenizer_.SetPosition(start);
    out_.resize(start_line);
  }
  return result;
}

// The byte at which the next token begins (0 at the end of the text), or the
// class of the reserved word that stands there. Kept for the position asked
// for and for the token's start (see FirstTokenStart).
TfsLookahead TfsILParser::Run::ReadLookahead(int position) {
  const int first = FirstTokenStart(position);
  const std::string_view text = tokenizer_.Text();
  TfsLookahead lookahead =
      first <= tokenizer_.Size() ? static_cast<unsigned char>(text[static_cast<std::size_t>(first - 1)]) : 0;
  if (lookahead != 0 && tokenizer_.identchars.test(static_cast<std::size_t>(lookahead)) &&
      !(lookahead >= '0' && lookahead <= '9') && tokenizer_.ReservedWords().size() <= kMaxReservedClasses) {
    tokenizer_.SetPosition(first);
    const int reserved = tokenizer_.ReservedWordIndex(tokenizer_.TakeWord());
    word_start_ = first;
    word_end_ = tokenizer_.Position();
    tokenizer_.SetPosition(position);
    if (reserved >= 0) lookahead = kReservedClass + reserved;
  }
  lookahead_[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(lookahead);
  lookahead_[static_cast<std::size_t>(first)] = static_cast<std::int16_t>(lookahead);
  return lookahead;
}

inline bool TfsILParser::Run::MatchBody(const TfsGrammarElement& e, int start, std::size_t start_line) {
  bool matched = true;
  switch (e.kind) {
    case Kind::kSwitch:
    case Kind::kOptionalSwitch:
      return MatchSwitch(e, start);
    case Kind::kOptional:
      return MatchOptional(e, start);
    case Kind::kLoop:
    case Kind::kOptionalLoop:
      return MatchLoop(e, start);
    case Kind::kRule:
    case Kind::kSequence:
      break;
    case Kind::kEol:
      matched = tokenizer_.TakeLineEnd();
      break;
    case Kind::kReference:
      if (e.rule == nullptr) throw Exception(std::string(front::msg::kInvalidLanguageDefinition));
      matched = Match(*e.rule);
      break;
    default:  // the terminals
      return MatchTerminal(e, start, start_line) && MatchChildren(e);
  }
  if (!matched) {
    if (!e.error.empty()) RecordSyntaxError(e, start);
    return false;
  }
  const bool closes = e.wraps || e.loads_units;
  if (closes && e.kind != Kind::kRule) CloseElement(e, start, start_line);
  if (!e.add.empty()) EmitAdd(e, std::string_view());
  const bool result = MatchChildren(e);
  // A failed rule leaves nothing behind: a uses clause that failed loads no
  // unit, so its syntax error is the one reported.
  if (closes && e.kind == Kind::kRule && result) CloseElement(e, start, start_line);
  return result;
}

// Kept out of MatchBody, so that the frames of the recursion stay small.
bool TfsILParser::Run::MatchTerminal(const TfsGrammarElement& e, int start, std::size_t start_line) {
  const std::string_view token = TakeToken(e);
  if (!TokenFits(e, token)) {
    if (!e.error.empty()) RecordSyntaxError(e, start);
    return false;
  }
  if (e.wraps || e.loads_units) CloseElement(e, start, start_line);
  if (!e.add.empty()) EmitAdd(e, token);
  return true;
}

inline bool TfsILParser::Run::MatchChildren(const TfsGrammarElement& e) {
  for (const TfsGrammarElement* child : e.children)
    if (!Match(*child)) return false;
  return true;
}

// Words and characters are views into the source; so are numbers and
// strings written as the tokenizer gives them back. Others (a string with
// doubled quotes or character codes) live in token_ until the next terminal.
//
// The readers skip blanks first; where the next token begins is known from
// earlier attempts at the same place (FirstTokenStart), and so, for a word,
// whether it is reserved (LookaheadAt).
std::string_view TfsILParser::Run::TakeToken(const TfsGrammarElement& e) {
  switch (e.kind) {
    case Kind::kChar:
      if (e.skip_blanks) tokenizer_.SetPosition(FirstTokenStart(tokenizer_.Position()));
      return tokenizer_.TakePunct();
    case Kind::kKeyword:
      return TakeWordAt(FirstTokenStart(tokenizer_.Position()));
    case Kind::kIdent: {
      if (tokenizer_.ReservedWords().size() > kMaxReservedClasses) return tokenizer_.TakeIdentifier();
      const TfsLookahead lookahead = LookaheadAt(tokenizer_.Position());
      if (lookahead >= kReservedClass) return {};
      return TakeWordAt(FirstTokenStart(tokenizer_.Position()));
    }
    case Kind::kNumber:
    case Kind::kString: {
      tokenizer_.SetPosition(FirstTokenStart(tokenizer_.Position()));
      token_ = e.kind == Kind::kNumber ? tokenizer_.TakeNumber() : tokenizer_.TakeString();
      const std::string_view source = tokenizer_.Text().substr(
          static_cast<std::size_t>(tokenizer_.TokenStart() - 1),
          static_cast<std::size_t>(tokenizer_.Position() - tokenizer_.TokenStart()));
      if (!token_.empty() && source == token_) return source;
      return token_;
    }
    case Kind::kFrString: {
      const std::string_view raw = tokenizer_.TakeBracketText();
      if (!raw.empty()) EmitBracketCall(raw);
      return raw;
    }
    default:
      return {};
  }
}

// The word that begins at first, a token start; the one whose lookahead
// was read last is not read again.
std::string_view TfsILParser::Run::TakeWordAt(int first) {
  tokenizer_.SetPosition(first);
  if (first == word_start_) return tokenizer_.TakeKnownToken(word_end_);
  return tokenizer_.TakeWord();
}

bool TfsILParser::Run::TokenFits(const TfsGrammarElement& e, std::string_view token) const {
  if (token.empty()) return false;
  if (e.text.empty()) return true;
  // A character token is one punctuation byte, which has no other case.
  if (e.kind == Kind::kChar || tokenizer_.casesensitive) return token == e.text;
  return SameTokenText(token, e.text);
}

// switch: the first child that matches; optionalswitch: or nothing.
bool TfsILParser::Run::MatchSwitch(const TfsGrammarElement& e, int start) {
  if (e.children.empty()) return true;
  for (const TfsGrammarElement* child : e.children)
    if (Match(*child)) return true;
  if (e.kind == Kind::kOptionalSwitch) return true;
  if (!e.error.empty()) RecordSyntaxError(e, start);
  return false;
}

// optional: all children in order, or nothing at all.
bool TfsILParser::Run::MatchOptional(const TfsGrammarElement& e, int start) {
  const std::size_t mark = out_.size();
  for (const TfsGrammarElement* child : e.children) {
    if (!Match(*child)) {
      tokenizer_.SetPosition(start);
      out_.resize(mark);
      return true;
    }
  }
  return true;
}

// loop / optionalloop: the children one or more (zero or more) times, with
// an optional separator character. A loop that ran more than once forgives
// the failure of its last iteration; the error that iteration recorded
// stays unless it was marked term or the loop is marked skip.
//
// Except in a loop marked skip, an iteration that fails after it took its
// separator, or after its first child (an operator) matched, fails the
// loop: 1 + 2 + ; and f(1,) are typos, not shorter programs. The error is
// the one the iteration recorded, else the loop's own err at the point of
// failure.
bool TfsILParser::Run::MatchLoop(const TfsGrammarElement& e, int start) {
  const std::size_t mark = out_.size();
  int iterations = 0;
  bool body_matched = true;
  bool took_separator = false;
  bool committed = false;  // the failing iteration had taken a separator or an operator
  int after_body = start;
  for (;;) {
    ++iterations;
    const int iteration_start = tokenizer_.Position();
    body_matched = true;
    for (const TfsGrammarElement* child : e.children) {
      if (!Match(*child)) {
        body_matched = false;
        // Taken: a token read by the children that matched.
        const bool took_operator = tokenizer_.Position() > FirstTokenStart(iteration_start);
        committed = !e.loop_forgives && (took_separator || took_operator);
        if (committed) RecordLoopError(e, tokenizer_.Position());
        break;
      }
    }
    after_body = tokenizer_.Position();
    if (body_matched && !e.text.empty()) {
      tokenizer_.SkipBlanks();
      if (tokenizer_.TakePunct() != e.text) {
        tokenizer_.SetPosition(after_body);
        break;
      }
      took_separator = true;
    }
    if (!body_matched || tokenizer_.Position() == iteration_start) break;
  }
  if (committed) {
    tokenizer_.SetPosition(start);
    out_.resize(mark);
    return false;
  }
  bool result = body_matched;
  if (iterations >= 2) {
    if (e.loop_forgives || term_) ForgiveError();
    tokenizer_.SetPosition(after_body);
    result = true;
  }
  if (!result && e.kind == Kind::kOptionalLoop) {
    tokenizer_.SetPosition(start);
    out_.resize(mark);
    return true;
  }
  return result;
}

// An element with a node wraps what it produced: its opening tag carries
// the position of its first token (and, for expr, pos1: the position behind
// its last one). The node "uses" turns the clause's output into units.
void TfsILParser::Run::CloseElement(const TfsGrammarElement& e, int start, std::size_t start_line) {
  if (e.loads_units) {
    LoadUsedUnits(start_line);
    return;
  }
  if (!e.wraps) return;
  Entry& open = out_[start_line];
  open.kind = Entry::Kind::kOpen;
  open.set_name(e.node);
  open.plain = e.plain_node;
  open.pos = start;
  open.has_end = e.is_expr;
  open.set_end(tokenizer_.Position());
  Entry& close = out_.emplace_back();
  close.kind = Entry::Kind::kClose;
  close.set_name(e.node);
  close.plain = e.plain_node;
}

void TfsILParser::Run::EmitAdd(const TfsGrammarElement& e, std::string_view token) {
  Entry& leaf = out_.emplace_back();
  leaf.kind = Entry::Kind::kLeaf;
  leaf.set_name(e.add);
  leaf.plain = e.plain_add;
  leaf.pos = tokenizer_.Position();
  if (!e.addtext.empty())
    leaf.set_value(e.addtext);
  else if (token.data() == token_.data())
    leaf.set_value(Keep(token_));
  else
    leaf.set_value(token);
}

std::string_view TfsILParser::Run::Keep(std::string text) { return owned_.emplace_back(std::move(text)); }

// A bracketed text <raw> stands for a call of Get with the raw text as its
// string argument.
void TfsILParser::Run::EmitBracketCall(std::string_view raw_text) {
  const int pos = tokenizer_.Position();
  const auto add = [this, pos](Entry::Kind kind, std::string_view name, std::string_view value = {}) {
    Entry& entry = out_.emplace_back();
    entry.kind = kind;
    entry.set_name(name);
    entry.pos = pos;
    entry.pos_is_token = true;
    if (kind != Entry::Kind::kOpen) entry.set_value(value);
  };
  add(Entry::Kind::kOpen, "dsgn");
  add(Entry::Kind::kLeaf, "node", "Get");
  add(Entry::Kind::kOpen, "expr");
  add(Entry::Kind::kLeaf, "string", Keep("'" + std::string(raw_text) + "'"));
  add(Entry::Kind::kClose, "expr");
  add(Entry::Kind::kClose, "dsgn");
}

// Only the first message counts: a recorded message fails the whole parse
// unless a loop forgives it.
void TfsILParser::Run::RecordSyntaxError(const TfsGrammarElement& e, int start) {
  if (!message_.empty() || too_deep_) return;
  message_ = e.error;
  position_ = FirstTokenPosition(start);
  error_unit_.clear();
  term_ = e.term;
}

// Past the nesting limit every match fails at once and the parse fails with
// this error whatever any loop forgives, so deep input costs no more than
// reaching the limit.
void TfsILParser::Run::RecordTooDeep() {
  if (too_deep_) return;
  too_deep_ = true;
  message_ = std::string(front::msg::kNestingTooDeep);
  position_ = FirstTokenPosition(tokenizer_.Position());
  error_unit_.clear();
  term_ = false;
}

// The failure of a committed loop iteration: what it recorded stands,
// whatever a term mark says; without a recorded message, the loop's err at
// `position`.
void TfsILParser::Run::RecordLoopError(const TfsGrammarElement& e, int position) {
  if (!message_.empty() || too_deep_) {
    term_ = false;
    return;
  }
  if (e.error.empty()) return;
  message_ = e.error;
  position_ = FirstTokenPosition(position);
  error_unit_.clear();
  term_ = false;
}

void TfsILParser::Run::ForgiveError() {
  if (too_deep_) return;
  message_.clear();
  error_unit_.clear();
}

int TfsILParser::Run::FirstTokenStart(int start) {
  const auto index = static_cast<std::size_t>(start);
  if (token_start_[index] >= 0) return token_start_[index];
  const int current = tokenizer_.Position();
  tokenizer_.SetPosition(start);
  tokenizer_.SkipBlanks();
  const int first = tokenizer_.Position();
  tokenizer_.SetPosition(current);
  // Kept for start and for the token's start itself, where skipping finds
  // nothing more to skip. Positions between the two may lie inside a
  // comment or behind a continuation character, and skip differently.
  token_start_[index] = first;
  token_start_[static_cast<std::size_t>(first)] = first;
  return first;
}

std::string TfsILParser::Run::FirstTokenPosition(int start) {
  return tokenizer_.LineColumnText(FirstTokenStart(start));
}

}  // namespace kx
