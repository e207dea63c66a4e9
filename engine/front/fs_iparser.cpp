#include "engine/front/fs_iparser.h"

#include <algorithm>
#include <cstring>

#include "engine/front/fs_largeblock.h"
#include "platform/text/ansi.h"

namespace kx {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

bool IsPunct(unsigned char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

}  // namespace

namespace {

// The default identifier characters, made once: a parser is made for every
// declaration string a script registers.
const TfsCharSet& DefaultIdentChars() {
  static const TfsCharSet chars = [] {
    TfsCharSet set;
    for (const char c : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_"))
      set.set(static_cast<unsigned char>(c));
    return set;
  }();
  return chars;
}

}  // namespace

TfsParser::TfsParser() : text_(1, '\0'), line_starts_(1, 0) { ResetSettings(); }

void TfsParser::ResetSettings() {
  ClearReservedWords();
  commentline1 = "//";
  commentblock1 = {"{,}", "{", "}"};
  commentblock2 = {"(*,*)", "(*", "*)"};
  hexsequence = "$";
  identchars = DefaultIdentChars();
  skipchar.clear();
  skipeol = true;
  stringquotes = "'";
}

void TfsParser::DefineIdentChars(std::string_view chars) {
  identchars.reset();
  for (const char c : chars) identchars.set(static_cast<unsigned char>(c));
}

void TfsParser::DefineCommentBlock(int pair_number, std::string_view pair_text) {
  if (pair_number != 1 && pair_number != 2) return;
  TfsCommentBlock& block = pair_number == 1 ? commentblock1 : commentblock2;
  block.pair = pair_text;
  const std::size_t comma = pair_text.find(',');
  block.open = pair_text.substr(0, comma);
  block.close = comma == std::string_view::npos ? std::string() : std::string(pair_text.substr(comma + 1));
  // Only the first two items of the list count.
  if (const std::size_t next = block.close.find(','); next != std::string::npos) block.close.resize(next);
}

// --- reserved words ---

std::string TfsParser::FoldCase(std::string_view word) const { return AnsiUpperCase(word); }

void TfsParser::AddReservedWord(std::string_view word) {
  std::string key = FoldCase(word);
  const auto at = std::lower_bound(reserved_keys_.begin(), reserved_keys_.end(), key);
  if (at != reserved_keys_.end() && *at == key) return;
  const auto index = at - reserved_keys_.begin();
  min_key_size_ = std::min(min_key_size_, key.size());
  max_key_size_ = std::max(max_key_size_, key.size());
  reserved_keys_.insert(at, std::move(key));
  reserved_.insert(reserved_.begin() + index, std::string(word));
  RebuildKeyTable();
}

void TfsParser::ClearReservedWords() {
  reserved_.clear();
  reserved_keys_.clear();
  key_table_.clear();
  min_key_size_ = std::string::npos;
  max_key_size_ = 0;
}

// Upper case of an ASCII word of at most kMaxAsciiKey bytes into buffer,
// and the KeyHash of that key, in one pass (every word whose size a
// reserved word has comes here); false for longer words and words with
// other characters, which take the code-page route.
bool TfsParser::AsciiKeyAndHash(std::string_view word, char* buffer, std::size_t& hash) {
  if (word.size() > kMaxAsciiKey) return false;
  std::size_t h = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 0x80) return false;
    const unsigned char upper = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
    buffer[i] = static_cast<char>(upper);
    h = h * 31 + upper;
  }
  hash = h;
  return true;
}

std::size_t TfsParser::KeyHash(std::string_view key) {
  std::size_t hash = 0;
  for (const char c : key) hash = hash * 31 + static_cast<unsigned char>(c);
  return hash;
}

// An open-addressing table over the folded keys, at most a quarter full.
void TfsParser::RebuildKeyTable() {
  std::size_t size = 16;
  while (size < reserved_keys_.size() * 4) size *= 2;
  key_table_.assign(size, -1);
  for (std::size_t i = 0; i < reserved_keys_.size(); ++i) {
    std::size_t slot = KeyHash(reserved_keys_[i]) & (size - 1);
    while (key_table_[slot] >= 0) slot = (slot + 1) & (size - 1);
    key_table_[slot] = static_cast<int>(i);
  }
}

int TfsParser::ReservedWordIndex(std::string_view word) const {
  if (reserved_keys_.empty()) return -1;
  // Every word the parser asks about goes through here, so the folded key is
  // built without allocating whenever it can be.
  // Most words are ruled out by their size alone, an ASCII word before
  // its key is made.
  if ((word.size() < min_key_size_ || word.size() > max_key_size_) && IsAscii(word)) return -1;
  char buffer[kMaxAsciiKey];
  std::string folded;
  std::string_view key;
  std::size_t hash = 0;
  if (AsciiKeyAndHash(word, buffer, hash)) {
    // An ASCII key has the word's size: most words are ruled out by that.
    if (word.size() < min_key_size_ || word.size() > max_key_size_) return -1;
    key = std::string_view(buffer, word.size());
  } else {
    folded = FoldCase(word);
    key = folded;
    hash = KeyHash(key);
  }
  if (key.size() < min_key_size_ || key.size() > max_key_size_) return -1;
  const std::size_t mask = key_table_.size() - 1;
  int index = -1;
  for (std::size_t slot = hash & mask; key_table_[slot] >= 0; slot = (slot + 1) & mask) {
    if (reserved_keys_[static_cast<std::size_t>(key_table_[slot])] == key) {
      index = key_table_[slot];
      break;
    }
  }
  if (index < 0) return -1;
  // The list holds one spelling per folded key, so the exact comparison
  // needs to look at that one entry only.
  return !casesensitive || reserved_[static_cast<std::size_t>(index)] == word ? index : -1;
}

// --- text and positions ---

void TfsParser::LoadText(std::string_view text) {
  // Room for the closing NUL up front: growing for it would double the
  // copy of a large text.
  text_.clear();
  text_.reserve(text.size() + 1);
  // Written whole at once: its pages are faulted in with one call.
  PrepareLarge(text_.data(), 0, text.size() + 1);
  text_.assign(text);
  text_.push_back('\0');
  size_ = static_cast<int>(text.size());
  position_ = 1;
  token_start_ = 1;
  line_starts_.assign(1, 0);
  last_line_ = 1;
  line_digits_of_ = 0;
  line_digits_size_ = 0;
  const char* const begin = text_.data();
  const char* const end = begin + size_;
  for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, kLF, static_cast<std::size_t>(end - lf)))) != nullptr; ++lf)
    line_starts_.push_back(static_cast<int>(lf - begin) + 1);
}

bool TfsParser::StartsWithAt(int position, std::string_view marker) const {
  if (marker.empty() || position < 1 || position > size_) return false;
  const auto from = static_cast<std::size_t>(position - 1);
  if (text_[from] != marker.front()) return false;  // the usual answer, cheaply
  return std::string_view(text_).substr(from, marker.size()) == marker &&
         from + marker.size() <= static_cast<std::size_t>(size_);
}

TfsParser::TLineColumn TfsParser::LineColumnOf(int position) const {
  // The first line start at or behind the position is the LF that ends its
  // line; its index is the line number.
  // Positions are asked for mostly on the line asked for last, or, going
  // through a text in order, on the line after it.
  const std::size_t lines = line_starts_.size();
  const auto on_line = [&](std::size_t line) {
    return line >= 1 && line <= lines && position > line_starts_[line - 1] &&
           (line == lines || position <= line_starts_[line]);
  };
  for (const std::size_t line : {static_cast<std::size_t>(last_line_), static_cast<std::size_t>(last_line_) + 1}) {
    if (!on_line(line)) continue;
    last_line_ = static_cast<int>(line);
    return {last_line_, position - line_starts_[line - 1]};
  }
  const auto at = std::lower_bound(line_starts_.begin(), line_starts_.end(), position);
  const int line = std::max(1, static_cast<int>(at - line_starts_.begin()));
  last_line_ = line;
  return {line, position - line_starts_[static_cast<std::size_t>(line - 1)]};
}

std::string TfsParser::LineColumnText(int position) const {
  const TLineColumn lc = LineColumnOf(position);
  return std::to_string(lc.line) + ":" + std::to_string(lc.column);
}
std::string TfsParser::LineColumnText() const { return LineColumnText(position_); }

namespace {
char* PutDecimal(char* at, unsigned value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) *at++ = digits[--n];
  return at;
}
}  // namespace

// The syntax tree asks for a position at nearly every token, mostly on the
// line asked for last: that line's digits are kept.
char* TfsParser::WriteLineColumn(char* out, int position) const {
  // LineColumnOf's first answer, the line asked for last, without a call.
  const auto last = static_cast<std::size_t>(last_line_);
  const std::size_t lines = line_starts_.size();
  const bool on_last = last >= 1 && last <= lines && position > line_starts_[last - 1] &&
                       (last == lines || position <= line_starts_[last]);
  const TLineColumn lc = on_last ? TLineColumn{last_line_, position - line_starts_[last - 1]} : LineColumnOf(position);
  if (lc.line != line_digits_of_) {
    line_digits_of_ = lc.line;
    line_digits_size_ = static_cast<int>(PutDecimal(line_digits_, static_cast<unsigned>(lc.line)) - line_digits_);
  }
  std::memcpy(out, line_digits_, sizeof line_digits_);  // a fixed size copies without a call
  out += line_digits_size_;
  *out++ = ':';
  if (lc.column < 0) {
    *out++ = '-';
    return PutDecimal(out, 0u - static_cast<unsigned>(lc.column));
  }
  if (lc.column < 10) {
    *out++ = static_cast<char>('0' + lc.column);
    return out;
  }
  if (lc.column < 100) {
    *out++ = static_cast<char>('0' + lc.column / 10);
    *out++ = static_cast<char>('0' + lc.column % 10);
    return out;
  }
  return PutDecimal(out, static_cast<unsigned>(lc.column));
}

void TfsParser::AppendLineColumn(std::string& out, int position) const {
  char text[kMaxLineColumnText];
  const char* end = WriteLineColumn(text, position);
  out.append(text, static_cast<std::size_t>(end - text));
}

int TfsParser::OffsetOfLineColumn(int column, int line) const {
  if (line < 1 || line > static_cast<int>(line_starts_.size())) return -1;
  return line_starts_[static_cast<std::size_t>(line - 1)] + column;
}

// --- blanks and comments ---

void TfsParser::SkipPlainBlanks() {
  while (position_ <= size_ && IsBlank(ByteAt(position_))) ++position_;
}

// A line comment runs to the LF, which stays. With significant line ends a
// comment behind code also leaves the CR, so that the line end still ends
// the line; a comment that starts a line is swallowed with its line end.
bool TfsParser::SkipLineComment() {
  if (!StartsWithAt(position_, commentline1) && !StartsWithAt(position_, commentline2)) return false;
  const bool keep_line_end = position_ > 1 && At(position_ - 1) != kLF && !skipeol;
  while (position_ <= size_ && At(position_) != kLF && !(keep_line_end && At(position_) == kCR))
    ++position_;
  return true;
}

// Block comments do not nest: an opening delimiter inside is plain text.
bool TfsParser::SkipBlockComment() {
  const TfsCommentBlock* block = nullptr;
  for (const TfsCommentBlock* candidate : {&commentblock1, &commentblock2}) {
    if (!candidate->close.empty() && StartsWithAt(position_, candidate->open)) {
      block = candidate;
      break;
    }
  }
  if (block == nullptr) return false;
  const int close_length = static_cast<int>(block->close.size());
  position_ += close_length;
  while (position_ <= size_ && !StartsWithAt(position_, block->close)) ++position_;
  // An unterminated comment runs to the end of the text.
  position_ = position_ <= size_ ? position_ + close_length : size_ + 1;
  return true;
}

void TfsParser::SkipLineEndRun() {
  while (position_ <= size_ && (At(position_) == kCR || At(position_) == kLF)) ++position_;
}

// A continuation character swallows the blanks, comments and the run of line
// ends behind it. Kept as a loop with a count of pending line-end runs so
// that long runs of comments or continuations cannot exhaust the stack.
void TfsParser::SkipBlanks() {
  // Most calls stand on a token already: a character that neither is blank
  // nor begins a comment or a continuation ends the skip at once.
  if (position_ <= size_ && !MayStartBlanks(ByteAt(position_))) {
    token_start_ = position_;
    return;
  }
  int pending_line_ends = 0;
  for (;;) {
    SkipPlainBlanks();
    if (pending_line_ends == 0 && position_ <= size_ && !MayStartBlanks(ByteAt(position_))) break;
    if (position_ <= size_ && !skipchar.empty() && At(position_) == skipchar.front()) {
      ++position_;
      ++pending_line_ends;
      continue;
    }
    if (position_ < size_ && (SkipLineComment() || SkipBlockComment())) continue;
    if (pending_line_ends == 0) break;
    --pending_line_ends;
    SkipLineEndRun();
  }
  token_start_ = position_;
}

bool TfsParser::TakeLineEnd() {
  SkipBlanks();
  if (position_ > size_ || (At(position_) != kCR && At(position_) != kLF)) return false;
  SkipLineEndRun();
  return true;
}

// --- words and punctuation ---

std::string_view TfsParser::TakeWord() {
  SkipBlanks();
  if (position_ > size_ || !identchars.test(ByteAt(position_)) || IsDigit(ByteAt(position_))) return {};
  while (position_ <= size_ && identchars.test(ByteAt(position_))) ++position_;
  return std::string_view(text_).substr(static_cast<std::size_t>(token_start_ - 1),
                                        static_cast<std::size_t>(position_ - token_start_));
}

std::string_view TfsParser::TakeIdentifier() {
  const std::string_view word = TakeWord();
  return IsReservedWord(word) ? std::string_view() : word;
}

std::string_view TfsParser::TakeKeyword() { return TakeWord(); }

std::string_view TfsParser::TakeKnownToken(int end) {
  token_start_ = position_;
  position_ = std::clamp(end, position_, size_ + 1);
  return std::string_view(text_).substr(static_cast<std::size_t>(token_start_ - 1),
                                        static_cast<std::size_t>(position_ - token_start_));
}

std::string_view TfsParser::TakePunct() {
  if (position_ > size_ || !IsPunct(ByteAt(position_))) return {};
  ++position_;
  return std::string_view(text_).substr(static_cast<std::size_t>(position_ - 2), 1);
}

// --- numbers ---

bool TfsParser::ReadDigits(bool hex) {
  const int start = position_;
  while (position_ <= size_ && (hex ? IsHexDigit(ByteAt(position_)) : IsDigit(ByteAt(position_))))
    ++position_;
  return position_ > start;
}

// integer: hexsequence hexdigit {hexdigit} | digit {digit}
bool TfsParser::ReadIntegerForm() {
  const int start = position_;
  bool ok;
  if (StartsWithAt(position_, hexsequence)) {
    position_ += static_cast<int>(hexsequence.size());
    ok = ReadDigits(true);
  } else {
    ok = ReadDigits(false);
  }
  if (!ok) position_ = start;
  return ok;
}

// real: integer ["." digit {digit}] [("E"|"e") ["+"|"-"] digit {digit}]
// The fraction is optional (1e6 is a real); a "." must have digits behind
// it, so 1..5 reads as the integer 1. An incomplete exponent is left for
// the next read.
bool TfsParser::ReadRealForm() {
  const int start = position_;
  if (!ReadIntegerForm()) return false;
  if (position_ <= size_ && At(position_) == '.') {
    ++position_;
    if (!ReadDigits(false)) {
      position_ = start;
      return false;
    }
  }
  if (position_ <= size_ && (At(position_) == 'E' || At(position_) == 'e')) {
    const int exponent = position_++;
    if (position_ <= size_ && (At(position_) == '+' || At(position_) == '-')) ++position_;
    if (!ReadDigits(false)) position_ = exponent;
  }
  return true;
}

std::string TfsParser::TakeNumber() {
  SkipBlanks();
  const int start = position_;
  if (!ReadRealForm() && !ReadIntegerForm()) {
    position_ = start;
    return {};
  }
  std::string token = text_.substr(static_cast<std::size_t>(token_start_ - 1),
                                   static_cast<std::size_t>(position_ - token_start_));
  if (!hexsequence.empty() && hexsequence != "$") {
    std::string replaced;
    for (std::size_t i = 0; i < token.size();) {
      if (token.compare(i, hexsequence.size(), hexsequence) == 0) {
        replaced += '$';
        i += hexsequence.size();
      } else {
        replaced += token[i++];
      }
    }
    token = std::move(replaced);
  }
  return token;
}

// --- strings ---

// quoted part: quote {char | quote quote | "\" escape} quote
// Only tabs and characters from code 32 keep the scan going: a line end,
// another control character or the end of the text is an unterminated
// part, and the position goes back to its opening quote.
bool TfsParser::ReadQuotedPart(std::string& out) {
  if (stringquotes.empty() || position_ > size_ || At(position_) != stringquotes.front()) return false;
  const char quote = stringquotes.front();
  const bool escapes = stringquotes == "\"";
  const int start = position_;
  const std::size_t kept = out.size();
  auto keeps_going = [](unsigned char c) { return c == '\t' || c >= 32; };
  ++position_;
  for (;;) {
    if (position_ > size_ || !keeps_going(ByteAt(position_))) break;
    const char c = At(position_);
    if (escapes && c == '\\') {
      ++position_;
      if (position_ > size_ || !keeps_going(ByteAt(position_))) break;
      const char e = At(position_++);
      if (e == 'n' || e == 'N') {
        out += kLF;
      } else if (e == 'r' || e == 'R') {
        out += kCR;
      } else if (e == 'x' || e == 'X') {
        unsigned value = 0;
        bool any = false;
        while (position_ <= size_ && IsHexDigit(ByteAt(position_))) {
          value = (value * 16 + static_cast<unsigned>(HexValue(ByteAt(position_++)))) & 0xFF;
          any = true;
        }
        if (any) out += static_cast<char>(value);
      } else {
        out += e;
      }
      continue;
    }
    ++position_;
    if (c == quote) {
      if (!escapes && position_ <= size_ && At(position_) == quote) {
        out += quote;
        ++position_;
        continue;
      }
      return true;
    }
    out += c;
  }
  out.resize(kept);
  position_ = start;
  return false;
}

// character code: "#" integer   (the character with the low 8 bits)
bool TfsParser::ReadCharCode(std::string& out) {
  if (position_ > size_ || At(position_) != '#') return false;
  const int start = position_++;
  const int digits = position_;
  if (!ReadIntegerForm()) {
    position_ = start;
    return false;
  }
  unsigned value = 0;
  int from = digits;
  const bool hex = StartsWithAt(from, hexsequence);
  if (hex) from += static_cast<int>(hexsequence.size());
  for (int i = from; i < position_; ++i)
    value = (value * (hex ? 16 : 10) + static_cast<unsigned>(HexValue(ByteAt(i)))) & 0xFF;
  out += static_cast<char>(value);
  return true;
}

std::string TfsParser::TakeString() {
  SkipBlanks();
  std::string result = "'";
  bool any = false;
  while (ReadQuotedPart(result) || ReadCharCode(result)) any = true;
  if (!any) return {};
  result += '\'';
  return result;
}

// --- bracketed text ---

// Scans to the ">" or "]" that closes the level opened before the position;
// brackets inside single or double quotes do not count.
std::string_view TfsParser::TakeBracketText() {
  const int start = position_;
  int depth = 1;
  bool in_single = false;
  bool in_double = false;
  for (; position_ <= size_; ++position_) {
    const char c = At(position_);
    if (!in_single && !in_double) {
      if (c == '<' || c == '[') ++depth;
      if (c == '>' || c == ']') --depth;
      if (depth == 0) break;
    }
    if (c == '"' && !in_single) in_double = !in_double;
    if (c == '\'' && !in_double) in_single = !in_single;
  }
  return std::string_view(text_).substr(static_cast<std::size_t>(start - 1),
                                        static_cast<std::size_t>(position_ - start));
}

}  // namespace kx
