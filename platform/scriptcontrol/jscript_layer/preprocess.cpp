#include "platform/scriptcontrol/jscript_layer/preprocess.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/scriptcontrol/jscript_layer/engine_info.h"

namespace kx::jscript {

namespace {

constexpr std::int32_t kSyntaxError = 1002;
constexpr std::int32_t kExpectedLeftParen = 1005;
constexpr std::int32_t kExpectedRightParen = 1006;
constexpr std::int32_t kExpectedIdentifier = 1010;
constexpr std::int32_t kExpectedAssign = 1011;
constexpr std::int32_t kExpectedPropertyName = 1028;
constexpr std::int32_t kExpectedCcEnd = 1029;
constexpr std::int32_t kConditionalCompilationOff = 1030;
constexpr std::int32_t kExpectedAt = 1032;

// What a function body gets in code that reads fn.arguments: its call's
// arguments object is noted on the function while it runs (and the
// previous call's put back when it returns), for the getter of
// Function.prototype.arguments (25_call_arguments.js). All on the body's
// first and last lines, so no line moves.
constexpr std::u16string_view kRecordCallStart = u"var kx$call=kx$enterCall(arguments);try{";
constexpr std::u16string_view kRecordCallEnd = u"}finally{kx$leaveCall(kx$call);}";

// Deeper nesting in a conditional expression is a syntax error rather
// than a risk to the host's stack.
constexpr int kMaxExpressionDepth = 200;

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0xFEFF; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsIdStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
         (c >= 0x80 && !IsLineBreak(c) && c != 0xA0 && c != 0xFEFF);
}
bool IsIdPart(char16_t c) { return IsIdStart(c) || IsDigit(c); }

// Words after which a '/' starts a regular expression and a '[' an array.
bool IsWordBeforeExpression(std::u16string_view word) {
  static constexpr std::array<std::u16string_view, 11> kWords{
      u"return", u"typeof", u"case", u"do", u"else", u"in", u"new", u"delete", u"void", u"throw", u"instanceof"};
  for (std::u16string_view w : kWords)
    if (w == word) return true;
  return false;
}

double ToNumber(const CcValue& v) { return v.isBoolean ? (v.boolean ? 1 : 0) : v.number; }
bool ToBoolean(const CcValue& v) { return v.isBoolean ? v.boolean : (v.number != 0 && !std::isnan(v.number)); }
std::int32_t ToInt32(const CcValue& v) {
  const double n = ToNumber(v);
  if (!std::isfinite(n)) return 0;
  const double m = std::fmod(std::trunc(n), 4294967296.0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(m < 0 ? m + 4294967296.0 : m)));
}

// The shortest decimal text that reads back as `n`.
std::u16string NumberText(double n) {
  char buffer[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, n);
    if (std::strtod(buffer, nullptr) == n) break;
  }
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// The code that stands for `v` in the output.
std::u16string ValueCode(const CcValue& v) {
  if (v.isBoolean) return v.boolean ? u"true" : u"false";
  if (std::isnan(v.number)) return u"(0/0)";
  if (std::isinf(v.number)) return v.number > 0 ? u"(1/0)" : u"(-1/0)";
  if (v.number < 0 || (v.number == 0 && std::signbit(v.number))) return u"(-" + NumberText(-v.number) + u")";
  return NumberText(v.number);
}

struct BinaryOperator {
  std::u16string_view text;
  int precedence;
};
// Longest first, so "===" wins over "==".
constexpr std::array<BinaryOperator, 21> kBinaryOperators{{
    {u"===", 6}, {u"!==", 6}, {u">>>", 8}, {u"==", 6}, {u"!=", 6}, {u"<=", 7}, {u">=", 7},
    {u"<<", 8},  {u">>", 8},  {u"&&", 2},  {u"||", 1}, {u"+", 9},  {u"-", 9},  {u"*", 10},
    {u"/", 10},  {u"%", 10},  {u"<", 7},   {u">", 7},  {u"&", 5},  {u"|", 3},  {u"^", 4},
}};

CcValue Apply(std::u16string_view op, const CcValue& a, const CcValue& b) {
  const double x = ToNumber(a);
  const double y = ToNumber(b);
  if (op == u"||") return ToBoolean(a) ? a : b;
  if (op == u"&&") return ToBoolean(a) ? b : a;
  if (op == u"===" || op == u"!==") {
    const bool same = a.isBoolean == b.isBoolean && (a.isBoolean ? a.boolean == b.boolean : x == y);
    return CcValue::Boolean(op == u"===" ? same : !same);
  }
  if (op == u"==") return CcValue::Boolean(x == y);
  if (op == u"!=") return CcValue::Boolean(!(x == y));
  if (op == u"<") return CcValue::Boolean(x < y);
  if (op == u">") return CcValue::Boolean(x > y);
  if (op == u"<=") return CcValue::Boolean(x <= y);
  if (op == u">=") return CcValue::Boolean(x >= y);
  if (op == u"+") return CcValue::Number(x + y);
  if (op == u"-") return CcValue::Number(x - y);
  if (op == u"*") return CcValue::Number(x * y);
  if (op == u"/") return CcValue::Number(x / y);
  if (op == u"%") return CcValue::Number(std::fmod(x, y));
  const std::int32_t i = ToInt32(a);
  const std::int32_t j = ToInt32(b);
  const auto shift = static_cast<std::uint32_t>(j) & 31u;
  if (op == u"&") return CcValue::Number(i & j);
  if (op == u"|") return CcValue::Number(i | j);
  if (op == u"^") return CcValue::Number(i ^ j);
  if (op == u"<<") return CcValue::Number(static_cast<std::int32_t>(static_cast<std::uint32_t>(i) << shift));
  if (op == u">>") return CcValue::Number(i >> shift);
  return CcValue::Number(static_cast<double>(static_cast<std::uint32_t>(i) >> shift));  // >>>
}

// One run of the pass over one piece of source.
class Pass {
  enum class Region { kNone, kBlock, kLine };
  // An open bracket: '(', '[' or '{'.
  struct Bracket {
    bool arrayLiteral;
    bool endsStatement = false;  // the body of a function statement without a name
    bool recordsCall = false;    // a function body that records its arguments
    bool objectLiteral = false;  // a '{' known to open an object literal
  };
  struct IfFrame {
    bool taken;  // a branch of this @if ran (or runs now)
  };

 public:
  Pass(std::u16string_view source, ConditionalState& state)
      : src_(source), state_(state), recordCalls_(source.find(u".arguments") != std::u16string_view::npos) {
    out_.reserve(source.size() + source.size() / 16);
  }

  PreprocessResult Run() {
    while (pos_ < src_.size() && !error_) Step();
    if (!error_ && !ifs_.empty()) Fail(kExpectedCcEnd);
    return {std::move(out_), error_};
  }

 private:
  // --- output -------------------------------------------------------------
  char16_t At(std::size_t i) const { return i < src_.size() ? src_[i] : u'\0'; }
  bool LooksAt(std::u16string_view text) const { return src_.substr(pos_, text.size()) == text; }

  void Copy(std::size_t n) {
    n = std::min(n, src_.size() - pos_);
    out_.append(src_.substr(pos_, n));
    pos_ += n;
  }
  // Drops `n` characters of the source, keeping their line breaks.
  void Blank(std::size_t n) {
    n = std::min(n, src_.size() - pos_);
    for (std::size_t i = 0; i < n; ++i) out_.push_back(IsLineBreak(src_[pos_ + i]) ? src_[pos_ + i] : u' ');
    pos_ += n;
  }
  void Fail(std::int32_t number) {
    if (error_) return;
    std::int32_t line = 1;
    for (std::size_t i = 0; i < pos_ && i < src_.size(); ++i) {
      if (src_[i] == u'\r' && At(i + 1) == u'\n') continue;
      if (IsLineBreak(src_[i])) ++line;
    }
    error_ = PreprocessError{number, line};
  }
  void Significant(char16_t c) {
    last_ = c;
    lastWord_ = {};
  }

  // --- the code outside directives ------------------------------------------
  void Step() {
    const char16_t c = src_[pos_];
    if (IsLineBreak(c)) {
      if (region_ == Region::kLine) region_ = Region::kNone;
      Copy(1);
    } else if (IsSpace(c)) {
      Copy(1);
    } else if (c == u'/' && At(pos_ + 1) == u'/') {
      LineComment();
    } else if (c == u'/' && At(pos_ + 1) == u'*') {
      BlockComment();
    } else if (c == u'/' && ExpressionMayStart()) {
      RegexLiteral();
    } else if (c == u'@') {
      At();
    } else if (c == u'"' || c == u'\'') {
      StringLiteral(c);
    } else if (IsDigit(c) || (c == u'.' && IsDigit(At(pos_ + 1)))) {
      NumberLiteral();
    } else if (IsIdStart(c) || c == u'\\') {
      Word();
    } else {
      Punctuator(c);
    }
  }

  bool AtStatementStart() const { return last_ == u';' || last_ == u'{'; }

  // Whether a '{' here surely opens an object literal (not a block): after
  // an operator, an opening bracket, a comma, a property's ':' or a word
  // such as return. Where it may be a block, the answer is no.
  bool ObjectLiteralMayStart() const {
    if (last_ == u'a') return lastWord_ != u"do" && lastWord_ != u"else" && lastWord_ != u"case" &&
                              IsWordBeforeExpression(lastWord_);
    if (last_ == u':') return !brackets_.empty() && brackets_.back().objectLiteral;
    return std::u16string_view(u"=(,[?!&|+-*/%<>~^").find(last_) != std::u16string_view::npos;
  }

  char16_t NextCodeAt(std::size_t i) const {
    while (i < src_.size() && (IsSpace(src_[i]) || IsLineBreak(src_[i]))) ++i;
    return At(i);
  }

  bool ExpressionMayStart() const {
    if (last_ == u'a') return IsWordBeforeExpression(lastWord_);
    return last_ != u')' && last_ != u']' && last_ != u'0';
  }

  // "//@" and "/*@" open conditional code once conditional compilation is
  // on, or when "cc_on" follows (which turns it on).
  bool OpensConditionalCode() const {
    return At(pos_ + 2) == u'@' && (state_.on || src_.substr(pos_ + 3, 5) == u"cc_on");
  }

  // Opens conditional code at "//@" or "/*@". The '@' may begin a
  // directive or a variable at once ("/*@if (...)", "//@set @x = 1",
  // "/*@_jscript_version"), or close the region again ("/*@*/"): then it
  // stays for At(); a "cc_on" right after it is part of the opening, and a
  // lone '@' is the opener's own.
  void OpenConditionalCode(Region region) {
    state_.on = true;
    region_ = region;
    Blank(2);
    const std::u16string_view name = NameAt(pos_ + 1);
    if (name == u"cc_on") {
      Blank(1 + name.size());
    } else if ((name.empty() || IsDigit(name[0])) && !(At(pos_ + 1) == u'*' && At(pos_ + 2) == u'/')) {
      Blank(1);
    }
  }

  void LineComment() {
    if (OpensConditionalCode()) return OpenConditionalCode(Region::kLine);
    std::size_t end = pos_;
    while (end < src_.size() && !IsLineBreak(src_[end])) ++end;
    Copy(end - pos_);
  }

  void BlockComment() {
    if (OpensConditionalCode()) return OpenConditionalCode(Region::kBlock);
    const std::size_t end = src_.find(u"*/", pos_ + 2);
    Copy(end == std::u16string_view::npos ? src_.size() - pos_ : end + 2 - pos_);
  }

  void RegexLiteral() {
    std::size_t i = pos_ + 1;
    bool inClass = false;
    for (; i < src_.size() && !IsLineBreak(src_[i]); ++i) {
      const char16_t c = src_[i];
      if (c == u'\\') {
        if (i + 1 < src_.size() && !IsLineBreak(src_[i + 1])) ++i;
      } else if (c == u'[') {
        inClass = true;
      } else if (c == u']') {
        inClass = false;
      } else if (c == u'/' && !inClass) {
        break;
      }
    }
    if (i >= src_.size() || src_[i] != u'/') {
      // Unterminated: Duktape reports it.
      Copy(1);
      Significant(u'/');
      return;
    }
    ++i;
    while (i < src_.size() && IsIdPart(src_[i])) ++i;  // flags
    Copy(i - pos_);
    Significant(u'0');
  }

  void StringLiteral(char16_t quote) {
    Copy(1);
    while (pos_ < src_.size()) {
      const char16_t c = src_[pos_];
      if (c == quote) {
        Copy(1);
        break;
      }
      if (IsLineBreak(c)) break;  // unterminated: Duktape reports it
      if (c == u'\\' && At(pos_ + 1) == u'v') {
        // JScript knows no vertical-tab escape: "\v" is the letter.
        out_.push_back(u'v');
        pos_ += 2;
      } else if (c == u'\\') {
        const bool crlf = At(pos_ + 1) == u'\r' && At(pos_ + 2) == u'\n';
        Copy(crlf ? 3 : 2);
      } else {
        Copy(1);
      }
    }
    Significant(u'0');
  }

  void NumberLiteral() {
    std::size_t end = pos_;
    if (src_[pos_] == u'0' && IsDigit(At(pos_ + 1))) {
      // A leading zero: octal, unless an 8 or a 9 makes it decimal.
      while (IsDigit(At(end))) ++end;
      const std::u16string_view digits = src_.substr(pos_, end - pos_);
      if (digits.find_first_of(u"89") != std::u16string_view::npos) {
        std::size_t zeros = 0;
        while (zeros + 1 < digits.size() && digits[zeros] == u'0') ++zeros;
        Blank(zeros);
      }
    } else {
      while (IsIdPart(At(end)) || At(end) == u'.' ||
             ((At(end) == u'+' || At(end) == u'-') && (At(end - 1) == u'e' || At(end - 1) == u'E') &&
              src_.substr(pos_, 2) != u"0x" && src_.substr(pos_, 2) != u"0X"))
        ++end;
    }
    while (IsIdPart(At(end))) ++end;
    if (!OutOfRangeExponent(src_.substr(pos_, end - pos_))) Copy(end - pos_);
    Significant(u'0');
  }

  // A decimal literal whose exponent is beyond what Duktape reads
  // (1e2147483648): JScript reads it as Infinity (or 0), and so does the
  // output. True when it wrote the value.
  bool OutOfRangeExponent(std::u16string_view literal) {
    const std::size_t e = literal.find_first_of(u"eE");
    if (e == std::u16string_view::npos || literal.starts_with(u"0x") || literal.starts_with(u"0X")) return false;
    std::size_t digits = e + 1;
    if (digits < literal.size() && (literal[digits] == u'+' || literal[digits] == u'-')) ++digits;
    while (digits < literal.size() && literal[digits] == u'0') ++digits;
    if (literal.size() - digits < 4) return false;
    const bool negative = literal[e + 1] == u'-';
    const bool zeroMantissa = literal.substr(0, e).find_first_not_of(u"0.") == std::u16string_view::npos;
    const std::u16string_view value = negative || zeroMantissa ? u"0" : u"(1/0)";
    pos_ += literal.size();
    out_.append(value);
    if (value.size() < literal.size()) out_.append(literal.size() - value.size(), u' ');
    return true;
  }

  void Word() {
    std::size_t end = pos_;
    while (end < src_.size() && (IsIdPart(src_[end]) || src_[end] == u'\\')) ++end;
    const std::u16string_view word = src_.substr(pos_, end - pos_);
    if (word == u"break" && last_ == u':' && !labelBeforeColon_.empty()) {
      // "l: break l;" leaves its own statement: nothing. Duktape's
      // compiler makes broken code of it, so it goes.
      std::size_t name = end;
      while (name < src_.size() && IsSpace(src_[name])) ++name;
      if (NameAt(name) == labelBeforeColon_) {
        Blank(name + labelBeforeColon_.size() - pos_);
        return;
      }
    }
    if (word == u"const" && AtStatementStart()) return Fail(kSyntaxError);  // a reserved word in JScript
    if (word == u"function") {
      bodyDepth_ = brackets_.size();
      anonymousBody_ = AtStatementStart() && NextCodeAt(end) == u'(';
      // JScript takes a function statement without a name and drops it;
      // as an expression statement (ended after its body) Duktape does too.
      if (anonymousBody_) out_.append(u"void ");
    }
    Copy(end - pos_);
    last_ = u'a';
    lastWord_ = word;
  }

  void Punctuator(char16_t c) {
    if ((c == u'+' || c == u'-') && At(pos_ + 1) == c) {
      // ++ and -- leave an operand an operand.
      Copy(2);
      return;
    }
    bool endsStatement = false;
    bool recordsCall = false;
    if (c == u'(' || c == u'{' || c == u'[') {
      const bool body = c == u'{' && bodyDepth_ == brackets_.size();
      if (body) bodyDepth_ = kNoBody;
      recordsCall = body && recordCalls_;
      brackets_.push_back(
          {c == u'[' && ExpressionMayStart(), body && anonymousBody_, recordsCall, c == u'{' && ObjectLiteralMayStart()});
    } else if (c == u')' || c == u'}' || c == u']') {
      // JScript's parser takes no comma before the '}' of an object literal.
      if (c == u'}' && last_ == u',' && !brackets_.empty() && brackets_.back().objectLiteral)
        return Fail(kExpectedPropertyName);
      const bool array = !brackets_.empty() && brackets_.back().arrayLiteral && c == u']';
      endsStatement = !brackets_.empty() && brackets_.back().endsStatement && c == u'}';
      if (c == u'}' && !brackets_.empty() && brackets_.back().recordsCall) out_.append(kRecordCallEnd);
      if (!brackets_.empty()) brackets_.pop_back();
      // JScript counts the element after a trailing comma: [1,2,] has
      // three; Duktape needs the elision written out.
      if (array && last_ == u',') out_.push_back(u',');
    }
    labelBeforeColon_ = c == u':' && last_ == u'a' ? lastWord_ : std::u16string_view();
    Copy(1);
    if (recordsCall) out_.append(kRecordCallStart);
    if (endsStatement) out_.push_back(u';');
    Significant(c == u'}' ? u';' : c);
  }

  // --- directives -------------------------------------------------------------
  std::u16string_view NameAt(std::size_t at) const {
    std::size_t end = at;
    while (end < src_.size() && IsIdPart(src_[end])) ++end;
    return src_.substr(at, end - at);
  }

  void At() {
    if (!state_.on) {
      const std::u16string_view word = NameAt(pos_ + 1);
      if (word == u"cc_on") {
        state_.on = true;
        Blank(6);
      } else if (!word.empty() && !IsDigit(word[0])) {
        Fail(kConditionalCompilationOff);
      } else {
        Copy(1);  // Duktape reports it
        Significant(u'@');
      }
      return;
    }
    if (At(pos_ + 1) == u'*' && At(pos_ + 2) == u'/') {
      region_ = Region::kNone;
      Blank(3);
      return;
    }
    const std::u16string_view name = NameAt(pos_ + 1);
    if (name.empty() || IsDigit(name[0])) {
      Copy(1);
      Significant(u'@');
      return;
    }
    if (name == u"cc_on") {
      Blank(1 + name.size());
    } else if (name == u"if") {
      Blank(3);
      If();
    } else if (name == u"elif" || name == u"else") {
      // Met in a branch that ran: the rest of the @if is skipped.
      if (ifs_.empty()) return Fail(kSyntaxError);
      Blank(1 + name.size());
      SkipBranch();
    } else if (name == u"end") {
      if (ifs_.empty()) return Fail(kSyntaxError);
      Blank(4);
      ifs_.pop_back();
    } else if (name == u"set") {
      Blank(4);
      Set();
    } else {
      Variable(name);
    }
  }

  void Variable(std::u16string_view name) {
    const std::u16string code = ValueCode(Lookup(name));
    const std::size_t length = 1 + name.size();
    pos_ += length;
    out_.append(code);
    if (code.size() < length) out_.append(length - code.size(), u' ');
    Significant(u'0');
  }

  CcValue Lookup(std::u16string_view name) const {
    for (const auto& [n, v] : state_.variables)
      if (n == name) return v;
    if (std::optional<CcValue> predefined = PredefinedCcValue(name)) return *predefined;
    return CcValue::Number(std::numeric_limits<double>::quiet_NaN());
  }

  void Store(std::u16string_view name, CcValue value) {
    for (auto& [n, v] : state_.variables) {
      if (n == name) {
        v = value;
        return;
      }
    }
    state_.variables.emplace_back(std::u16string(name), value);
  }

  // @if (expr): the branch runs when expr is true; otherwise the text up to
  // the @elif, @else or @end that takes over is skipped.
  void If() {
    std::optional<CcValue> condition = Condition();
    if (!condition) return;
    ifs_.push_back(IfFrame{ToBoolean(*condition)});
    if (!ifs_.back().taken) SkipBranch();
  }

  // "(expr)" after @if or @elif.
  std::optional<CcValue> Condition() {
    SkipSpace();
    if (At(pos_) != u'(') {
      Fail(kExpectedLeftParen);
      return std::nullopt;
    }
    return Primary(0);
  }

  // Skips the text of a branch that does not run, minding nested @if
  // blocks, up to the directive that ends it: an @elif whose condition is
  // true or an @else (when no branch of this @if ran yet), or the @end.
  // The skipped text is not read as code: quotes and comments in it mean
  // nothing.
  void SkipBranch() {
    std::size_t depth = 0;
    while (pos_ < src_.size() && !error_) {
      if (src_[pos_] != u'@') {
        Blank(1);
        continue;
      }
      const std::u16string_view name = NameAt(pos_ + 1);
      Blank(1 + name.size());
      if (name == u"if") {
        ++depth;
      } else if (name == u"end") {
        if (depth == 0) {
          ifs_.pop_back();
          return;
        }
        --depth;
      } else if (depth == 0 && !ifs_.back().taken && name == u"else") {
        ifs_.back().taken = true;
        return;
      } else if (depth == 0 && !ifs_.back().taken && name == u"elif") {
        std::optional<CcValue> condition = Condition();
        if (condition && ToBoolean(*condition)) {
          ifs_.back().taken = true;
          return;
        }
      }
    }
    Fail(kExpectedCcEnd);
  }

  // @set @name = expr
  void Set() {
    SkipSpace();
    if (At(pos_) != u'@') return Fail(kExpectedAt);
    Blank(1);
    const std::u16string_view name = NameAt(pos_);
    if (name.empty() || IsDigit(name[0])) return Fail(kExpectedIdentifier);
    Blank(name.size());
    SkipSpace();
    if (At(pos_) != u'=' || At(pos_ + 1) == u'=') return Fail(kExpectedAssign);
    Blank(1);
    std::optional<CcValue> value = Expression(1, 0);
    if (!value) return;
    Store(name, *value);
    Significant(u';');
  }

  // --- conditional expressions ------------------------------------------------
  void SkipSpace() {
    while (pos_ < src_.size() && (IsSpace(src_[pos_]) || IsLineBreak(src_[pos_]))) Blank(1);
  }

  std::optional<CcValue> Expression(int minPrecedence, int depth) {
    std::optional<CcValue> left = Unary(depth);
    while (left && !error_) {
      SkipSpace();
      const BinaryOperator* op = nullptr;
      for (const BinaryOperator& candidate : kBinaryOperators) {
        if (LooksAt(candidate.text)) {
          op = &candidate;
          break;
        }
      }
      // "a = b" or "a == b" where "=" follows the longest match ("<<=")
      // ends the expression too.
      if (!op || op->precedence < minPrecedence || At(pos_ + op->text.size()) == u'=') break;
      Blank(op->text.size());
      std::optional<CcValue> right = Expression(op->precedence + 1, depth + 1);
      if (!right) return std::nullopt;
      left = Apply(op->text, *left, *right);
    }
    return error_ ? std::nullopt : left;
  }

  std::optional<CcValue> Unary(int depth) {
    if (depth > kMaxExpressionDepth) {
      Fail(kSyntaxError);
      return std::nullopt;
    }
    SkipSpace();
    const char16_t c = At(pos_);
    if (c == u'!' || c == u'~' || c == u'-' || c == u'+') {
      Blank(1);
      std::optional<CcValue> operand = Unary(depth + 1);
      if (!operand) return std::nullopt;
      if (c == u'!') return CcValue::Boolean(!ToBoolean(*operand));
      if (c == u'~') return CcValue::Number(~ToInt32(*operand));
      return CcValue::Number(c == u'-' ? -ToNumber(*operand) : ToNumber(*operand));
    }
    return Primary(depth);
  }

  std::optional<CcValue> Primary(int depth) {
    if (depth > kMaxExpressionDepth) {
      Fail(kSyntaxError);
      return std::nullopt;
    }
    SkipSpace();
    const char16_t c = At(pos_);
    if (c == u'(') {
      Blank(1);
      std::optional<CcValue> inner = Expression(1, depth + 1);
      if (!inner) return std::nullopt;
      SkipSpace();
      if (At(pos_) != u')') {
        Fail(kExpectedRightParen);
        return std::nullopt;
      }
      Blank(1);
      return inner;
    }
    if (c == u'@') {
      const std::u16string_view name = NameAt(pos_ + 1);
      if (name.empty() || IsDigit(name[0])) {
        Fail(kExpectedIdentifier);
        return std::nullopt;
      }
      Blank(1 + name.size());
      return Lookup(name);
    }
    if (IsDigit(c) || (c == u'.' && IsDigit(At(pos_ + 1)))) return Number();
    const std::u16string_view word = NameAt(pos_);
    if (word == u"true" || word == u"false") {
      Blank(word.size());
      return CcValue::Boolean(word == u"true");
    }
    Fail(kSyntaxError);
    return std::nullopt;
  }

  std::optional<CcValue> Number() {
    std::string text;
    std::size_t end = pos_;
    const bool hex = At(pos_) == u'0' && (At(pos_ + 1) == u'x' || At(pos_ + 1) == u'X');
    while (end < src_.size() && text.size() < 400) {
      const char16_t c = src_[end];
      const bool sign = (c == u'+' || c == u'-') && !hex && !text.empty() && (text.back() == 'e' || text.back() == 'E');
      if (!(IsIdPart(c) || c == u'.' || sign) || c >= 0x80) break;
      text.push_back(static_cast<char>(c));
      ++end;
    }
    char* stop = nullptr;
    const double value = hex ? static_cast<double>(std::strtoull(text.c_str() + 2, &stop, 16))
                             : std::strtod(text.c_str(), &stop);
    if (!stop || *stop != '\0' || (hex && text.size() == 2)) {
      Fail(kSyntaxError);
      return std::nullopt;
    }
    Blank(end - pos_);
    return CcValue::Number(value);
  }

  std::u16string_view src_;
  ConditionalState& state_;
  std::size_t pos_ = 0;
  std::u16string out_;
  std::optional<PreprocessError> error_;
  // The last significant token: a punctuator itself, 'a' for a word (in
  // lastWord_), '0' for a literal value. A '/' or '[' after it starts an
  // expression unless it ends one.
  char16_t last_ = u';';
  std::u16string_view lastWord_;
  // The word before the last ':' (a label, or a case value).
  std::u16string_view labelBeforeColon_;
  std::vector<Bracket> brackets_;
  // The bracket depth at which the body of the function whose keyword was
  // read last opens, or kNoBody; whether it is a statement without a name.
  static constexpr std::size_t kNoBody = static_cast<std::size_t>(-1);
  std::size_t bodyDepth_ = kNoBody;
  bool anonymousBody_ = false;
  // Whether function bodies record their running call for fn.arguments
  // (only in code that reads ".arguments" somewhere).
  bool recordCalls_ = false;
  Region region_ = Region::kNone;
  std::vector<IfFrame> ifs_;
};

}  // namespace

PreprocessResult Preprocess(std::u16string_view source, ConditionalState& state) {
  return Pass(source, state).Run();
}

std::optional<CcValue> PredefinedCcValue(std::u16string_view name) {
  constexpr bool k64Bit = sizeof(void*) == 8;
#if defined(__x86_64__) || defined(__i386__)
  constexpr bool kIntel = true;
#else
  constexpr bool kIntel = false;
#endif
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto flag = [nan](bool on) { return on ? CcValue::Boolean(true) : CcValue::Number(nan); };
  if (name == u"_jscript") return CcValue::Boolean(true);
  if (name == u"_jscript_version") return CcValue::Number(kEngineMajorVersion + kEngineMinorVersion / 10.0);
  if (name == u"_jscript_build") return CcValue::Number(kEngineBuildVersion);
  if (name == u"_win32") return flag(!k64Bit);
  if (name == u"_x86") return flag(!k64Bit && kIntel);
  if (name == u"_win64") return flag(k64Bit);
  if (name == u"_amd64") return flag(k64Bit && kIntel);
  return std::nullopt;
}

std::string_view PreprocessErrorText(std::int32_t number) {
  switch (number) {
    case kExpectedLeftParen: return "Expected '('";
    case kExpectedRightParen: return "Expected ')'";
    case kExpectedIdentifier: return "Expected identifier";
    case kExpectedAssign: return "Expected '='";
    case kExpectedPropertyName: return "Expected identifier, string or number";
    case kExpectedCcEnd: return "Expected '@end'";
    case kConditionalCompilationOff: return "Conditional compilation is turned off";
    case kExpectedAt: return "Expected '@'";
    default: return "Syntax error";
  }
}

}  // namespace kx::jscript
