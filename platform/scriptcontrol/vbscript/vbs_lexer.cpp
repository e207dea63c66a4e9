/*
 * Turns script text into a list of tokens in one pass from left to right. Tokenize runs a Lexer,
 * whose loop skips blanks, looks at the next character and hands over to the reader for that kind
 * of token; the reader moves the shared position on and fills in the token. Literals become
 * Variant values right here, in the kind the script will see. Some choices depend on the tokens
 * already read, such as whether a dot starts a number or a member name. The first error ends the
 * pass as a VbsError that carries its line and column.
 */
#include "platform/scriptcontrol/vbscript/vbs_lexer.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/scriptcontrol/vbscript/vbs_dates.h"
#include "platform/scriptcontrol/vbscript/vbs_errors.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"

namespace kx::vbs {

namespace {

struct KeywordRow {
  std::u16string_view word;  // lower case
  Tok kind;
};

// Entries must be lower case and at most 8 characters long, the limit in KeywordOf; "function" and
// "property" just fit. Rem is not listed because Word handles it as a comment.
constexpr std::array kKeywords{
    KeywordRow{u"and", Tok::kAnd},         KeywordRow{u"byref", Tok::kByRef},
    KeywordRow{u"byval", Tok::kByVal},     KeywordRow{u"call", Tok::kCall},
    KeywordRow{u"case", Tok::kCase},       KeywordRow{u"class", Tok::kClass},
    KeywordRow{u"const", Tok::kConst},     KeywordRow{u"default", Tok::kDefault},
    KeywordRow{u"dim", Tok::kDim},         KeywordRow{u"do", Tok::kDo},
    KeywordRow{u"each", Tok::kEach},       KeywordRow{u"else", Tok::kElse},
    KeywordRow{u"elseif", Tok::kElseIf},   KeywordRow{u"empty", Tok::kEmpty},
    KeywordRow{u"end", Tok::kEnd_},        KeywordRow{u"eqv", Tok::kEqv},
    KeywordRow{u"error", Tok::kError},     KeywordRow{u"exit", Tok::kExit},
    KeywordRow{u"explicit", Tok::kExplicit}, KeywordRow{u"false", Tok::kFalse},
    KeywordRow{u"for", Tok::kFor},         KeywordRow{u"function", Tok::kFunction},
    KeywordRow{u"get", Tok::kGet},         KeywordRow{u"goto", Tok::kGoTo},
    KeywordRow{u"if", Tok::kIf},           KeywordRow{u"imp", Tok::kImp},
    KeywordRow{u"in", Tok::kIn},           KeywordRow{u"is", Tok::kIs},
    KeywordRow{u"let", Tok::kLet},         KeywordRow{u"loop", Tok::kLoop},
    KeywordRow{u"me", Tok::kMe},           KeywordRow{u"mod", Tok::kMod},
    KeywordRow{u"new", Tok::kNew},         KeywordRow{u"next", Tok::kNext},
    KeywordRow{u"not", Tok::kNot},         KeywordRow{u"nothing", Tok::kNothing},
    KeywordRow{u"null", Tok::kNull},       KeywordRow{u"on", Tok::kOn},
    KeywordRow{u"option", Tok::kOption},   KeywordRow{u"or", Tok::kOr},
    KeywordRow{u"preserve", Tok::kPreserve}, KeywordRow{u"private", Tok::kPrivate},
    KeywordRow{u"property", Tok::kProperty}, KeywordRow{u"public", Tok::kPublic},
    KeywordRow{u"redim", Tok::kReDim},     KeywordRow{u"resume", Tok::kResume},
    KeywordRow{u"select", Tok::kSelect},   KeywordRow{u"set", Tok::kSet},
    KeywordRow{u"step", Tok::kStep},       KeywordRow{u"stop", Tok::kStop},
    KeywordRow{u"sub", Tok::kSub},         KeywordRow{u"then", Tok::kThen},
    KeywordRow{u"to", Tok::kTo},           KeywordRow{u"true", Tok::kTrue},
    KeywordRow{u"until", Tok::kUntil},     KeywordRow{u"wend", Tok::kWend},
    KeywordRow{u"while", Tok::kWhile},     KeywordRow{u"with", Tok::kWith},
    KeywordRow{u"xor", Tok::kXor},
};

// Every code unit from 0xC0 up counts as a letter, so names may use accented or non-Latin letters.
// The underscore is missing here: it can continue a word but not start one.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsWordChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_'; }
// The no-break space 0xA0 counts as a blank, so text pasted with such spaces still works.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0 || c == u'\f' || c == u'\v'; }
bool IsLineEnd(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

Tok KeywordOf(std::u16string_view word) {
  // This test also protects the 8-character buffer below.
  if (word.size() > 8) return Tok::kName;
  char16_t lower[8];
  for (std::size_t i = 0; i < word.size(); ++i) {
    char16_t c = word[i];
    // Only A to Z are folded, which is enough because the keywords are plain ASCII: "DIM" becomes
    // "dim".
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    lower[i] = c;
  }
  std::u16string_view key(lower, word.size());
  for (const KeywordRow& row : kKeywords)
    if (row.word == key) return row.kind;
  return Tok::kName;
}

// Made for one pass: Run moves the finished list out at the end. The source is only viewed, so it
// has to outlive the Lexer, while tokens own their text.
class Lexer {
 public:
  explicit Lexer(std::u16string_view src) : src_(src) {}

  std::vector<Token> Run() {
    while (true) {
      bool spaced = SkipBlanks();
      if (pos_ >= src_.size()) break;
      const char16_t c = src_[pos_];
      Token token;
      // The position is taken before a reader moves on, so a token carries the place of its first
      // character.
      token.line = line_;
      token.column = Column();
      token.spaceBefore = spaced;
      // This test has to come before the one for letters, because U+2028 and U+2029 lie above 0xC0
      // and pass as letters too.
      if (IsLineEnd(c)) {
        NewLine();
        token.kind = Tok::kNewLine;
        Push(std::move(token));
        continue;
      }
      if (c == u'\'') {
        // The line end itself is left for the next round, so a statement with a trailing comment
        // still gets its newline token.
        SkipToLineEnd();
        continue;
      }
      if (IsLetter(c)) {
        if (!Word(token)) continue;
      } else if (IsDigit(c) || (c == u'.' && pos_ + 1 < src_.size() && IsDigit(src_[pos_ + 1]) && !AfterOperand())) {
        // ".5" is a number, but a dot right after an operand, as in x.5, is left to Operator as a
        // member dot.
        Number(token);
      } else if (c == u'"') {
        String(token);
      } else if (c == u'#') {
        DateLiteral(token);
      } else if (c == u'&' && StartsRadixNumber()) {
        // The radix test comes before Operator, which would read the '&' as string joining.
        RadixNumber(token);
      } else if (c == u'[') {
        Bracketed(token);
      } else {
        Operator(token);
      }
      Push(std::move(token));
    }
    // The list closes with a kEnd token, even for empty text, and its position lets errors point
    // at the end of the source.
    Token end;
    end.line = line_;
    end.column = Column();
    end.kind = Tok::kEnd;
    tokens_.push_back(std::move(end));
    return std::move(tokens_);
  }

 private:
  // Counts from 0 in UTF-16 units, while line_ counts from 1.
  std::int32_t Column() const { return static_cast<std::int32_t>(pos_ - lineStart_); }

  [[noreturn]] void Fail(std::int32_t number, std::int32_t line, std::int32_t column) {
    VbsError error;
    error.number = number;
    error.description = Utf8ToWide(ErrorText(number));
    error.line = line;
    error.column = column;
    error.positioned = true;
    // The compile flag is what makes SetErr choose the compile source name over the runtime one
    // when the error names no source.
    error.compile = true;
    throw error;
  }

  // Tells from the last token whether a value has just ended. Before the first token the answer is
  // no, so a script may begin with ".5".
  bool AfterOperand() const {
    if (tokens_.empty()) return false;
    Tok k = tokens_.back().kind;
    return k == Tok::kName || k == Tok::kRParen || k == Tok::kNumber || k == Tok::kString || k == Tok::kMe;
  }

  void Push(Token token) { tokens_.push_back(std::move(token)); }

  // Expects pos_ to be at a line end. A CR LF pair counts as one line, and Column starts again at
  // 0 after it.
  void NewLine() {
    if (src_[pos_] == u'\r' && pos_ + 1 < src_.size() && src_[pos_ + 1] == u'\n') ++pos_;
    ++pos_;
    ++line_;
    lineStart_ = pos_;
  }

  void SkipToLineEnd() {
    while (pos_ < src_.size() && !IsLineEnd(src_[pos_])) ++pos_;
  }

  // Skips blanks and line continuations; true when anything was skipped.
  bool SkipBlanks() {
    bool skipped = false;
    while (pos_ < src_.size()) {
      char16_t c = src_[pos_];
      if (IsBlank(c)) {
        ++pos_;
        skipped = true;
        continue;
      }
      // An underscore that touches a name, as in a_, has already been read as part of it by Word,
      // so a continuation after a name needs a blank in front.
      if (c == u'_' && (pos_ + 1 >= src_.size() || !IsWordChar(src_[pos_ + 1]))) {
        // " _" then blanks then a line end continues the statement.
        std::size_t p = pos_ + 1;
        while (p < src_.size() && IsBlank(src_[p])) ++p;
        if (p < src_.size() && IsLineEnd(src_[p])) {
          pos_ = p;
          // No newline token is made, so the statement goes on, but line_ still advances and later
          // tokens report their true line.
          NewLine();
          skipped = true;
          continue;
        }
        // An underscore at the very end of the text, with or without blanks after it, is dropped.
        if (p >= src_.size()) {
          pos_ = p;
          skipped = true;
          continue;
        }
      }
      // An underscore that continues nothing stays unread, and Operator refuses it as an invalid
      // character.
      break;
    }
    return skipped;
  }

  // A word: a keyword, a name or a Rem comment. False when it was a comment.
  bool Word(Token& token) {
    std::size_t start = pos_;
    while (pos_ < src_.size() && IsWordChar(src_[pos_])) ++pos_;
    std::u16string_view word = src_.substr(start, pos_ - start);
    if (word.size() > 255) Fail(1030, token.line, token.column);
    // Directly after a dot each word is a plain name, so members may be called like keywords: in
    // rs.Next the second word is kName, and x.Rem does not start a comment.
    const bool afterDot = !tokens_.empty() && tokens_.back().kind == Tok::kDot && !token.spaceBefore;
    Tok kind = afterDot ? Tok::kName : KeywordOf(word);
    if (kind == Tok::kName && !afterDot && word.size() == 3 && WideSameTextAscii(word, u"rem")) {
      SkipToLineEnd();
      return false;
    }
    token.kind = kind;
    // The spelling is kept for keywords too, so the text is there if the word turns out to serve
    // as a name.
    token.text = std::u16string(word);
    return true;
  }

  // Reads a name in square brackets, which may hold blanks or be a keyword, as in [my name] or
  // [end]. KeywordOf is not asked, so the result is a name in any case. The closing bracket must
  // be on the same line.
  void Bracketed(Token& token) {
    std::size_t start = ++pos_;
    while (pos_ < src_.size() && src_[pos_] != u']' && !IsLineEnd(src_[pos_])) ++pos_;
    if (pos_ >= src_.size() || src_[pos_] != u']') Fail(err::kExpectedRBracket, line_, Column());
    token.kind = Tok::kName;
    token.text = std::u16string(src_.substr(start, pos_ - start));
    ++pos_;
  }

  // Reads a decimal literal and picks the smallest kind that holds it: 32767 is a Smallint, 32768
  // an Integer, and 2147483648 a Double. A dot or an exponent makes it a Double even if the value
  // is whole, as in 1e3.
  void Number(Token& token) {
    std::size_t start = pos_;
    bool isFloat = false;
    while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
    if (pos_ < src_.size() && src_[pos_] == u'.') {
      isFloat = true;
      ++pos_;
      while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
    }
    if (pos_ < src_.size() && (src_[pos_] == u'e' || src_[pos_] == u'E')) {
      std::size_t p = pos_ + 1;
      if (p < src_.size() && (src_[p] == u'+' || src_[p] == u'-')) ++p;
      if (p < src_.size() && IsDigit(src_[p])) {
        isFloat = true;
        pos_ = p;
        while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
      } else {
        // An 'e' right after the digits has to start an exponent, so "1e" and "1e+" are errors and
        // not a number followed by a name.
        Fail(err::kInvalidNumber, token.line, token.column);
      }
    }
    std::string text;
    // Only ASCII digits, a dot, an 'e' and a sign can be in this range, so the narrowing loses
    // nothing.
    for (std::size_t i = start; i < pos_; ++i) text.push_back(static_cast<char>(src_[i]));
    token.kind = Tok::kNumber;
    // `12&`: a Long literal.
    if (!isFloat && pos_ < src_.size() && src_[pos_] == u'&' &&
        (pos_ + 1 >= src_.size() || !IsWordChar(src_[pos_ + 1]))) {
      // The '&' belongs to the number only if no word character follows; in 12&x it is left to
      // join the two. The suffix fixes the kind, so 12& is an Integer where 12 is a Smallint.
      ++pos_;
      double value = std::strtod(text.c_str(), nullptr);
      if (value > 2147483647.0) Fail(err::kInvalidNumber, token.line, token.column);
      token.value = Variant::FromInteger(static_cast<std::int32_t>(value));
      return;
    }
    // Nine digits are at most 999999999, which fits 32 bits, so no range check is needed. Longer
    // texts go through double, which holds 32-bit values exactly, so 2147483647 is still an
    // Integer.
    if (!isFloat && text.size() < 10) {
      long value = std::stol(text);
      token.value = value <= 32767 ? Variant::FromSmallint(static_cast<std::int16_t>(value))
                                   : Variant::FromInteger(static_cast<std::int32_t>(value));
    } else {
      double value = std::strtod(text.c_str(), nullptr);
      if (!isFloat && value <= 2147483647.0) {
        token.value = Variant::FromInteger(static_cast<std::int32_t>(value));
      } else {
        // An exponent out of range, as in 1e400, comes back from strtod as infinity.
        if (std::isinf(value)) Fail(err::kInvalidNumber, token.line, token.column);
        token.value = Variant::FromDouble(value);
      }
    }
    // Refuses a letter glued to the number, as in 12abc, at the letter's own position.
    if (pos_ < src_.size() && IsLetter(src_[pos_])) Fail(err::kExpectedEndOfStatement, line_, Column());
  }

  // '&' followed by H and a hex digit, O and an octal digit, or an octal
  // digit; otherwise it joins strings ("x" &hi is "x" & hi).
  bool StartsRadixNumber() const {
    // Past the end of the text this returns a NUL, which no digit test accepts, so looking two
    // characters ahead needs no further checks.
    auto at = [this](std::size_t p) { return p < src_.size() ? src_[p] : u'\0'; };
    auto hex = [](char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    auto oct = [](char16_t c) { return c >= u'0' && c <= u'7'; };
    char16_t c = at(pos_ + 1);
    if (c == u'H' || c == u'h') return hex(at(pos_ + 2));
    if (c == u'O' || c == u'o') return oct(at(pos_ + 2));
    return oct(c);
  }

  // &H1F, &O17, &17 (octal), with an optional trailing '&'.
  void RadixNumber(Token& token) {
    // Relies on StartsRadixNumber having returned true, so there is a character after the '&' to
    // look at.
    ++pos_;  // '&'
    int radix = 8;
    if (src_[pos_] == u'H' || src_[pos_] == u'h') {
      radix = 16;
      ++pos_;
    } else if (src_[pos_] == u'O' || src_[pos_] == u'o') {
      ++pos_;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (pos_ < src_.size()) {
      char16_t c = src_[pos_];
      int d;
      if (IsDigit(c)) d = c - u'0';
      else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
      else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
      else break;
      // A digit too large for the radix ends the number without an error.
      if (d >= radix) break;
      value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
      // Checking after each digit keeps value below 2 to the 32nd before the next multiplication,
      // so the 64-bit sum cannot wrap however many digits follow.
      if (value > 0xFFFFFFFFull) Fail(err::kInvalidNumber, token.line, token.column);
      ++digits;
      ++pos_;
    }
    if (digits == 0) Fail(err::kSyntax, token.line, token.column);
    // With a trailing '&' the digits are a 32-bit value, held in the
    // smallest kind that takes it (&hFFFF& is 65535, &hFFFFFFFF& is -1);
    // without it four hex digits are a 16-bit value (&hFFFF is -1).
    if (pos_ < src_.size() && src_[pos_] == u'&') {
      ++pos_;
      token.kind = Tok::kNumber;
      const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
      token.value = n >= -32768 && n <= 32767 ? Variant::FromSmallint(static_cast<std::int16_t>(n)) : Variant::FromInteger(n);
      return;
    }
    token.kind = Tok::kNumber;
    if ((value <= 0x7FFF || (value <= 0xFFFF && radix == 16 && digits <= 4) ||
        (value <= 0xFFFF && radix == 8 && value >= 0x8000 && digits <= 6))) {
      // The width as written decides the sign: &hFFFF has four digits and is -1, but &h0FFFF has
      // five and becomes the Integer 65535. In octal &o100000 is 0x8000 and so -32768.
      token.value = Variant::FromSmallint(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    } else {
      token.value = Variant::FromInteger(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
  }

  // Reads up to the closing quote, with a doubled quote standing for one: "a""b" holds a"b, and
  // """" holds a single quote. A string cannot run over a line end, and the error then points at
  // its opening quote.
  void String(Token& token) {
    ++pos_;
    std::u16string text;
    while (true) {
      if (pos_ >= src_.size() || IsLineEnd(src_[pos_])) Fail(err::kUnterminatedString, token.line, token.column);
      char16_t c = src_[pos_++];
      if (c == u'"') {
        if (pos_ < src_.size() && src_[pos_] == u'"') {
          text.push_back(u'"');
          ++pos_;
          continue;
        }
        break;
      }
      text.push_back(c);
    }
    token.kind = Tok::kString;
    token.value = Variant(std::u16string_view(text));
  }

  // Takes the text between two '#' on one line and leaves its meaning to ParseDateText. Text that
  // is no date is a syntax error at the first '#', so a bad date fails before the script runs.
  void DateLiteral(Token& token) {
    std::size_t start = ++pos_;
    while (pos_ < src_.size() && src_[pos_] != u'#' && !IsLineEnd(src_[pos_])) ++pos_;
    if (pos_ >= src_.size() || src_[pos_] != u'#') Fail(err::kSyntax, token.line, token.column);
    double date = 0;
    if (!ParseDateText(src_.substr(start, pos_ - start), date)) Fail(err::kSyntax, token.line, token.column);
    ++pos_;
    token.kind = Tok::kDate;
    token.value = Variant::FromDate(date);
  }

  // Takes one character, or two for the comparison pairs. The two must touch: "> =" gives kGt and
  // then kEq. At the end of the text next is NUL, which matches no pair.
  void Operator(Token& token) {
    const char16_t c = src_[pos_++];
    const char16_t next = pos_ < src_.size() ? src_[pos_] : u'\0';
    switch (c) {
      case u':': token.kind = Tok::kColon; return;
      case u'(': token.kind = Tok::kLParen; return;
      case u')': token.kind = Tok::kRParen; return;
      case u',': token.kind = Tok::kComma; return;
      case u'.': token.kind = Tok::kDot; return;
      case u'&': token.kind = Tok::kAmp; return;
      case u'+': token.kind = Tok::kPlus; return;
      case u'-': token.kind = Tok::kMinus; return;
      case u'*': token.kind = Tok::kStar; return;
      case u'/': token.kind = Tok::kSlash; return;
      case u'\\': token.kind = Tok::kBackslash; return;
      case u'^': token.kind = Tok::kCaret; return;
      case u'=':
        // "=>" and "=<" are old spellings of ">=" and "<=".
        if (next == u'>') { ++pos_; token.kind = Tok::kGe; return; }
        if (next == u'<') { ++pos_; token.kind = Tok::kLe; return; }
        token.kind = Tok::kEq;
        return;
      case u'<':
        if (next == u'>') { ++pos_; token.kind = Tok::kNe; return; }
        if (next == u'=') { ++pos_; token.kind = Tok::kLe; return; }
        token.kind = Tok::kLt;
        return;
      case u'>':
        if (next == u'=') { ++pos_; token.kind = Tok::kGe; return; }
        // "><" is accepted as another spelling of "<>".
        if (next == u'<') { ++pos_; token.kind = Tok::kNe; return; }
        token.kind = Tok::kGt;
        return;
      default:
        // Fail does not return, so no token leaves here without a kind.
        Fail(err::kInvalidChar, token.line, token.column);
    }
  }

  std::u16string_view src_;
  // Index of the next unread character; the readers leave it just past what they took.
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  std::int32_t line_ = 1;
  std::vector<Token> tokens_;
};

}  // namespace

// Picks out the keywords that can also serve as names, depending on where they stand, such as a
// variable called step.
bool IsContextualKeyword(Tok kind) {
  switch (kind) {
    case Tok::kError: case Tok::kExplicit: case Tok::kDefault: case Tok::kProperty:
    case Tok::kStep: case Tok::kPreserve: case Tok::kGet: case Tok::kLet:
      return true;
    default:
      return false;
  }
}

// The source only has to live during the call, because the tokens hold copies.
std::vector<Token> Tokenize(std::u16string_view source) { return Lexer(source).Run(); }

std::u16string SourceLine(std::u16string_view source, std::int32_t line) {
  std::size_t pos = 0;
  for (std::int32_t n = 1; n < line && pos < source.size(); ++pos) {
    if (source[pos] == u'\n' || (source[pos] == u'\r' && (pos + 1 >= source.size() || source[pos + 1] != u'\n'))) ++n;
  }
  std::size_t end = pos;
  while (end < source.size() && source[end] != u'\n' && source[end] != u'\r') ++end;
  return std::u16string(source.substr(pos, end - pos));
}

}  // namespace kx::vbs
