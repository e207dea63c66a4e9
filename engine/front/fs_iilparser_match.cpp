// Matching grammar elements against the tokenizer (TfsILParser::Run).
#include <string_view>

#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_iilparser_run.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

using Kind = TfsGrammarKind;

// Case-insensitive equality of a token and a lower-case expected text; the
// common all-ASCII case without allocating.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool SameTokenText(std::string_view token, std::string_view lower) {
  // ASCII texts of different sizes never match; only other characters can
  // fold to a different number of bytes.
  if (token.size() != lower.size()) return !(IsAscii(token) && IsAscii(lower)) && AnsiSameText(token, lower);
  for (std::size_t i = 0; i < token.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 0x80 || static_cast<unsigned char>(lower[i]) >= 0x80) return AnsiSameText(token, lower);
    if (AsciiLowerChar(static_cast<char>(c)) != lower[i]) return false;
  }
  return true;
}

// Counts one level of nesting for as long as it lives.
class NestingLevel {
 public:
  explicit NestingLevel(int& depth) : depth_(depth) { ++depth_; }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& depth_;
};

}  // namespace

TfsILParser::Run::Run(TfsILParser& parser)
    : parser_(parser), tokenizer_(parser.tokenizer_), depth_(parser.nesting_base_) {}

bool TfsILParser::Run::MatchProgram(const TfsGrammarElement& program) {
  const bool matched = Match(program);
  if (too_deep_) return false;
  return matched && message_.empty();
}

// Every element: on failure the position and the output go back to where
// the element began.
bool TfsILParser::Run::Match(const TfsGrammarElement& e) {
  NestingLevel level(depth_);
  if (depth_ > kMaxNesting) RecordTooDeep();
  if (too_deep_) return false;
  const int start = tokenizer_.Position();
  const std::size_t start_line = lines_.size();
  if (e.wraps) lines_.emplace_back();  // the opening tag, filled on success
  const bool result = MatchBody(e, start, start_line);
  if (!result) {
    tokenizer_.SetPosition(start);
    lines_.resize(start_line);
  }
  return result;
}

bool TfsILParser::Run::MatchBody(const TfsGrammarElement& e, int start, std::size_t start_line) {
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
      if (e.rule == nullptr) throw Exception(std::string(fs_messages::kInvalidLanguageDefinition));
      matched = Match(*e.rule);
      break;
    default:  // the terminals
      return MatchTerminal(e, start, start_line) && MatchChildren(e);
  }
  if (!matched) {
    if (!e.error.empty()) RecordSyntaxError(e, start);
    return false;
  }
  if (e.kind != Kind::kRule) CloseElement(e, start, start_line);
  if (!e.add.empty()) EmitAdd(e, std::string_view());
  const bool result = MatchChildren(e);
  // A failed rule leaves nothing behind: a uses clause that failed loads no
  // unit, so its syntax error is the one reported.
  if (e.kind == Kind::kRule && result) CloseElement(e, start, start_line);
  return result;
}

// Kept out of MatchBody, so that the frames of the recursion stay small.
bool TfsILParser::Run::MatchTerminal(const TfsGrammarElement& e, int start, std::size_t start_line) {
  const std::string_view token = TakeToken(e);
  if (!TokenFits(e, token)) {
    if (!e.error.empty()) RecordSyntaxError(e, start);
    return false;
  }
  CloseElement(e, start, start_line);
  if (!e.add.empty()) EmitAdd(e, token);
  return true;
}

bool TfsILParser::Run::MatchChildren(const TfsGrammarElement& e) {
  for (const TfsGrammarElement* child : e.children)
    if (!Match(*child)) return false;
  return true;
}

// Words and characters are views into the source; numbers and strings,
// which the tokenizer rewrites, live in token_ until the next terminal.
std::string_view TfsILParser::Run::TakeToken(const TfsGrammarElement& e) {
  switch (e.kind) {
    case Kind::kChar:
      if (e.skip_blanks) tokenizer_.SkipBlanks();
      return tokenizer_.TakePunct();
    case Kind::kKeyword:
      return tokenizer_.TakeKeyword();
    case Kind::kIdent:
      return tokenizer_.TakeIdentifier();
    case Kind::kNumber:
      token_ = tokenizer_.TakeNumber();
      return token_;
    case Kind::kString:
      token_ = tokenizer_.TakeString();
      return token_;
    case Kind::kFrString: {
      const std::string_view raw = tokenizer_.TakeBracketText();
      if (!raw.empty()) EmitBracketCall(raw);
      return raw;
    }
    default:
      return {};
  }
}

bool TfsILParser::Run::TokenFits(const TfsGrammarElement& e, std::string_view token) const {
  if (token.empty()) return false;
  if (e.text.empty()) return true;
  return tokenizer_.casesensitive ? token == e.text : SameTokenText(token, e.text);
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
  const std::size_t mark = lines_.size();
  for (const TfsGrammarElement* child : e.children) {
    if (!Match(*child)) {
      tokenizer_.SetPosition(start);
      lines_.resize(mark);
      return true;
    }
  }
  return true;
}

// loop / optionalloop: the children one or more (zero or more) times, with
// an optional separator character. A loop that ran more than once forgives
// the failure of its last iteration; the error that iteration recorded
// stays unless it was marked term or the loop is marked skip.
bool TfsILParser::Run::MatchLoop(const TfsGrammarElement& e, int start) {
  const std::size_t mark = lines_.size();
  int iterations = 0;
  bool body_matched = true;
  int after_body = start;
  for (;;) {
    ++iterations;
    const int iteration_start = tokenizer_.Position();
    body_matched = true;
    for (const TfsGrammarElement* child : e.children) {
      if (!Match(*child)) {
        body_matched = false;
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
    }
    if (!body_matched || tokenizer_.Position() == iteration_start) break;
  }
  bool result = body_matched;
  if (iterations >= 2) {
    if (e.loop_forgives || term_) ForgiveError();
    tokenizer_.SetPosition(after_body);
    result = true;
  }
  if (!result && e.kind == Kind::kOptionalLoop) {
    tokenizer_.SetPosition(start);
    lines_.resize(mark);
    return true;
  }
  return result;
}

// An element with a node wraps what it produced: its opening tag carries
// the position of its first token (and, for expr, pos1: the position behind
// its last one). The node "uses" turns the clause's lines into units.
void TfsILParser::Run::CloseElement(const TfsGrammarElement& e, int start, std::size_t start_line) {
  if (e.loads_units) {
    LoadUsedUnits(start_line);
    return;
  }
  if (!e.wraps) return;
  const int end = tokenizer_.Position();
  std::string& open = lines_[start_line];
  open.clear();
  open.reserve(e.node.size() + 40);
  open.append("<").append(e.node).append(" pos=\"");
  tokenizer_.AppendLineColumn(open, FirstTokenStart(start));
  open += '"';
  if (e.is_expr) {
    open.append(" pos1=\"");
    tokenizer_.AppendLineColumn(open, end);
    open += '"';
  }
  open += '>';
  std::string& close = lines_.emplace_back();
  close.reserve(e.node.size() + 3);
  close.append("</").append(e.node).append(">");
}

void TfsILParser::Run::EmitAdd(const TfsGrammarElement& e, std::string_view token) {
  const std::string_view value = e.addtext.empty() ? token : std::string_view(e.addtext);
  std::string& line = lines_.emplace_back();
  line.reserve(e.add.size() + value.size() + 32);
  line.append("<").append(e.add).append(" text=\"").append(EscapeXmlText(value)).append("\" pos=\"");
  tokenizer_.AppendLineColumn(line, tokenizer_.Position());
  line.append("\"/>");
}

// A bracketed text <raw> stands for a call of Get with the raw text as its
// string argument.
void TfsILParser::Run::EmitBracketCall(std::string_view raw_text) {
  const std::string pos = "pos=\"" + tokenizer_.LineColumnText() + "\"";
  lines_.push_back("<dsgn " + pos + ">");
  lines_.push_back("<node text=\"Get\" " + pos + "/>");
  lines_.push_back("<expr " + pos + ">");
  lines_.push_back("<string text=\"'" + EscapeXmlText(raw_text) + "'\" " + pos + "/>");
  lines_.push_back("</expr>");
  lines_.push_back("</dsgn>");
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
  message_ = std::string(fs_messages::kNestingTooDeep);
  position_ = FirstTokenPosition(tokenizer_.Position());
  error_unit_.clear();
  term_ = false;
}

void TfsILParser::Run::ForgiveError() {
  if (too_deep_) return;
  message_.clear();
  error_unit_.clear();
}

int TfsILParser::Run::FirstTokenStart(int start) {
  const int current = tokenizer_.Position();
  tokenizer_.SetPosition(start);
  tokenizer_.SkipBlanks();
  const int first = tokenizer_.Position();
  tokenizer_.SetPosition(current);
  return first;
}

std::string TfsILParser::Run::FirstTokenPosition(int start) {
  return tokenizer_.LineColumnText(FirstTokenStart(start));
}

}  // namespace kx
