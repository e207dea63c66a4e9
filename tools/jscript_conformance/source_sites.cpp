/*
 * Reads JScript text without running it, to find where checks are called and where top-level
 * statements end. CheckSiteLines and TopLevelStatements each drive one Scanner over the whole
 * text, offering each position to SkipLiteral and taking a Step only when no literal starts there.
 * The last significant character the scanner remembers serves both the choice between division and
 * regular expression and the cutting of statements. IsFunctionDeclaration and VariableDeclarations
 * look only at the first words of a statement.
 */
#include "tools/jscript_conformance/source_sites.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kx::conformance {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Words after which a '/' starts a regular expression, not a division.
bool IsWordBeforeExpression(std::string_view word) {
  static constexpr std::array<std::string_view, 11> kWords{
      "return", "typeof", "case", "do", "else", "in", "new", "delete", "void", "throw", "instanceof"};
  return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Walks JScript text token by token, far enough to know what is code:
// strings, comments and regular expression literals are skipped whole.
// Good enough for well-formed test files; on broken input it only ends.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::size_t Pos() const { return pos_; }
  int Line() const { return line_; }
  char Current() const { return text_[pos_]; }

  // Skips one comment, string or regex literal if one starts here; true
  // when it did.
  bool SkipLiteral() {
    const char c = text_[pos_];
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    // The loop stops on the newline and leaves it for Step, so the line is counted and
    // TopLevelStatements still sees a line end after a trailing comment. lastSignificant_ stays as
    // it was: in "a = 1; // x" it is still ';'.
    if (c == '/' && next == '/') {
      while (!AtEnd() && text_[pos_] != '\n') ++pos_;
      return true;
    }
    if (c == '/' && next == '*') {
      for (pos_ += 2; !AtEnd() && !(text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/');)
        Advance();
      pos_ = std::min(pos_ + 2, text_.size());
      return true;
    }
    if (c == '"' || c == '\'') {
      SkipQuoted(c);
      lastSignificant_ = 'a';
      return true;
    }
    if (c == '/' && RegexMayStart()) {
      SkipRegex();
      lastSignificant_ = 'a';
      return true;
    }
    return false;
  }

  // Moves over one character of code, noting what it was.
  void Step() {
    const char c = text_[pos_];
    // A name is taken whole, so a caller that notes Pos() before and after has its exact range,
    // and the "ok" inside "book" is never met on its own.
    if (IsNameChar(c)) {
      std::size_t begin = pos_;
      while (!AtEnd() && IsNameChar(text_[pos_])) ++pos_;
      lastWord_ = text_.substr(begin, pos_ - begin);
      lastSignificant_ = 'a';
      return;
    }
    // White space changes neither field, so the '/' in "return /x/" is still judged by the word
    // return.
    if (!std::isspace(static_cast<unsigned char>(c))) {
      lastSignificant_ = c;
      lastWord_ = {};
    }
    Advance();
  }

  char LastSignificant() const { return lastSignificant_; }

 private:
  void Advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  bool RegexMayStart() const {
    // After a name the word decides: "a / b" divides, "return /b/" opens a literal. After ')' or
    // ']' a value has ended, so '/' divides; after other characters, and at the start of the text
    // through the initial ';', it opens a literal.
    if (lastSignificant_ == 'a') return IsWordBeforeExpression(lastWord_);
    return lastSignificant_ != ')' && lastSignificant_ != ']';
  }

  void SkipQuoted(char quote) {
    for (++pos_; !AtEnd() && text_[pos_] != quote && text_[pos_] != '\n'; ++pos_)
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
    if (!AtEnd() && text_[pos_] == quote) ++pos_;
  }

  void SkipRegex() {
    // A '/' inside a character class does not end the literal: in /[/]+/g the second slash is
    // passed over while inClass is set, the third ends the loop, and g is taken as a flag.
    bool inClass = false;
    for (++pos_; !AtEnd() && text_[pos_] != '\n'; ++pos_) {
      const char c = text_[pos_];
      if (c == '\\' && pos_ + 1 < text_.size()) ++pos_;
      else if (c == '[') inClass = true;
      else if (c == ']') inClass = false;
      else if (c == '/' && !inClass) break;
    }
    if (!AtEnd() && text_[pos_] == '/') ++pos_;
    while (!AtEnd() && IsNameChar(text_[pos_])) ++pos_;  // flags
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  char lastSignificant_ = ';';
  std::string_view lastWord_;
};

// Whether the code at `pos` (the start of the next line) carries on the
// statement before it rather than starting one.
bool ContinuesStatement(std::string_view text, std::size_t pos) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  if (pos >= text.size()) return false;
  const std::string_view rest = text.substr(pos);
  // The character after the word must not be a name character, so "elsewhere = 1;" starts a
  // statement. A while loop on its own line also counts as a continuation, since it looks like the
  // end of a do loop, and stays in one piece with the statement before it.
  for (std::string_view word : {"else", "catch", "finally", "while"})
    if (rest.starts_with(word) && (rest.size() == word.size() || !IsNameChar(rest[word.size()]))) return true;
  if (rest.starts_with("//") || rest.starts_with("/*")) return false;
  return std::string_view(".,)]?:+-*%&|^=<>").find(rest[0]) != std::string_view::npos;
}

bool IsCheckName(std::string_view text, std::size_t begin, std::size_t end) {
  const std::string_view word = text.substr(begin, end - begin);
  if (word != "ok" && word != "todo_wine_ok") return false;
  if (begin > 0 && (IsNameChar(text[begin - 1]) || text[begin - 1] == '.')) return false;
  return end < text.size() && text[end] == '(';
}

}  // namespace

std::vector<int> CheckSiteLines(std::string_view text) {
  std::vector<int> lines;
  Scanner scan(text);
  while (!scan.AtEnd()) {
    const char c = scan.Current();
    if (c == '"' || c == '\'') {
      // Checks inside strings run through eval: they count as sites too.
      const std::size_t begin = scan.Pos();
      const int line = scan.Line();
      scan.SkipLiteral();
      const std::string_view quoted = text.substr(begin, scan.Pos() - begin);
      for (std::size_t at = quoted.find("ok("); at != std::string_view::npos; at = quoted.find("ok(", at + 1)) {
        std::size_t start = at;
        while (start > 0 && IsNameChar(quoted[start - 1])) --start;
        if (IsCheckName(quoted, start, at + 2)) lines.push_back(line);
      }
      continue;
    }
    if (scan.SkipLiteral()) continue;
    const std::size_t begin = scan.Pos();
    const int line = scan.Line();
    scan.Step();
    if (IsNameChar(c) && IsCheckName(text, begin, scan.Pos())) lines.push_back(line);
  }
  return lines;
}

std::vector<Statement> TopLevelStatements(std::string_view text) {
  std::vector<Statement> out;
  Scanner scan(text);
  std::size_t start = 0;
  int startLine = 1;
  int depth = 0;
  while (!scan.AtEnd()) {
    if (scan.SkipLiteral()) continue;
    const char c = scan.Current();
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    const bool lineEnd = c == '\n';
    const char last = scan.LastSignificant();
    scan.Step();
    if (lineEnd && depth == 0 && (last == ';' || last == '}') && !ContinuesStatement(text, scan.Pos())) {
      out.push_back({startLine, std::string(text.substr(start, scan.Pos() - start))});
      start = scan.Pos();
      startLine = scan.Line();
    }
  }
  if (start < text.size()) out.push_back({startLine, std::string(text.substr(start))});
  return out;
}

namespace {

// The statement's text after leading white space and comments.
std::string_view CodeStart(std::string_view text) {
  for (;;) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    if (text.starts_with("//")) {
      const std::size_t end = text.find('\n');
      text = end == std::string_view::npos ? std::string_view() : text.substr(end);
    } else if (text.starts_with("/*")) {
      const std::size_t end = text.find("*/");
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    } else {
      return text;
    }
  }
}

std::string_view LeadingName(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  return text.substr(0, end);
}

}  // namespace

bool IsFunctionDeclaration(std::string_view statement) {
  std::string_view code = CodeStart(statement);
  // code[8] is the character after the word: it rules out names such as "functions", and the size
  // test makes it readable. An anonymous "function (" fails at the last line, where no name is
  // found.
  if (!code.starts_with("function") || code.size() < 9 || IsNameChar(code[8])) return false;
  code.remove_prefix(8);
  while (!code.empty() && std::isspace(static_cast<unsigned char>(code.front()))) code.remove_prefix(1);
  return !LeadingName(code).empty();
}

std::string VariableDeclarations(const std::vector<Statement>& statements) {
  std::string names;
  for (const Statement& statement : statements) {
    std::string_view code = CodeStart(statement.text);
    if (!code.starts_with("var ")) continue;
    code.remove_prefix(4);
    while (!code.empty() && std::isspace(static_cast<unsigned char>(code.front()))) code.remove_prefix(1);
    const std::string_view name = LeadingName(code);
    // "var a = 1, b;" followed by "var c;" gives "var a, c;". LeadingName also accepts digits,
    // hence the test of the first character.
    if (!name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])))
      names += (names.empty() ? "var " : ", ") + std::string(name);
  }
  return names.empty() ? names : names + ";";
}

int SitesBetween(const std::vector<int>& sites, int first, int last) {
  return static_cast<int>(std::count_if(sites.begin(), sites.end(), [&](int l) { return l >= first && l <= last; }));
}

}  // namespace kx::conformance
