// The text views of TStrings: name=value lines, Text, and the delimited
// (comma) text with its quoting.
#include <cstddef>

#include "platform/classes/strings.h"

namespace kx {

namespace {

constexpr char kNameValueSeparator = '=';

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A line needs quotes when reading it back would otherwise split or change
// it: it holds a blank or control byte, the quote or the delimiter.
bool NeedsQuotes(std::string_view line, char delimiter, char quote) {
  for (char c : line) {
    if (IsBlank(c) || c == quote || c == delimiter) return true;
  }
  return false;
}

void AppendQuoted(std::string& out, std::string_view line, char quote) {
  out += quote;
  for (char c : line) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
}

// Reads one quoted item starting at the opening quote; a doubled quote is
// one quote character, and an unterminated item runs to the end.
std::string ReadQuoted(std::string_view text, std::size_t& i, char quote) {
  std::string item;
  for (++i; i < text.size(); ++i) {
    if (text[i] != quote) {
      item += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      item += quote;
      ++i;
    } else {
      ++i;
      break;
    }
  }
  return item;
}

// Reads an unquoted item: up to a blank or the delimiter.
std::string_view ReadBare(std::string_view text, std::size_t& i, char delimiter) {
  const std::size_t start = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != delimiter) ++i;
  return text.substr(start, i - start);
}

void SkipBlanks(std::string_view text, std::size_t& i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
}

}  // namespace

std::string TStrings::Names(int index) const {
  const std::string line = Get(index);
  const std::size_t eq = line.find(kNameValueSeparator);
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string line = Get(index);
  const std::size_t eq = line.find(kNameValueSeparator);
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const std::string line = Get(i);
    const std::size_t eq = line.find(kNameValueSeparator);
    if (eq != std::string::npos && CompareStrings(std::string_view(line).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(std::string_view name, std::string_view value) {
  const int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  std::string line(name);
  line += kNameValueSeparator;
  line += value;
  if (index < 0) {
    Add(line);
  } else {
    Put(index, line);
  }
}

// text: { line ( CR LF | LF | CR ) } [ line ]
std::string TStrings::Text() const {
  std::string text;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    text += Get(i);
    text += kLineBreak;
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  TStringsUpdate update(*this);
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    Add(std::string(text.substr(start, end - start)));
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

std::string TStrings::CommaText() const { return Delimited(',', '"'); }
void TStrings::SetCommaText(std::string_view text) { SetDelimited(text, ',', '"'); }
std::string TStrings::DelimitedText() const { return Delimited(delimiter_, quote_); }
void TStrings::SetDelimitedText(std::string_view text) { SetDelimited(text, delimiter_, quote_); }

// Lines joined by the delimiter, each quoted where it needs it (never with
// a NUL quote character). A list of one empty line is two quotes, so that
// it reads back as one line.
std::string TStrings::Delimited(char delimiter, char quote) const {
  std::string out;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += delimiter;
    const std::string line = Get(i);
    if (quote != '\0' && NeedsQuotes(line, delimiter, quote)) {
      AppendQuoted(out, line, quote);
    } else {
      out += line;
    }
  }
  if (out.empty() && count == 1 && quote != '\0') out.assign(2, quote);
  return out;
}

// delimited: blanks [ item { [ delimiter ] blanks item } ]
//   item: quoted | bare;  a delimiter followed only by blanks ends with ''
// Items are separated by the delimiter or by blanks; blanks around items
// are dropped; two delimiters in a row hold an empty item.
void TStrings::SetDelimited(std::string_view text, char delimiter, char quote) {
  TStringsUpdate update(*this);
  Clear();
  std::size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    if (!first && text[i] == delimiter) ++i;
    SkipBlanks(text, i);
    if (i >= text.size()) {
      if (!first) Add(std::string());
    } else if (quote != '\0' && text[i] == quote) {
      Add(ReadQuoted(text, i, quote));
    } else {
      Add(std::string(ReadBare(text, i, delimiter)));
    }
    SkipBlanks(text, i);
    first = false;
  }
}

}  // namespace kx
