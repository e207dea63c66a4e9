// TfsParser: the character-level reader of the script engine.
//
// It is not a stream lexer. The grammar-driven parser decides at every step
// which kind of terminal it expects and asks for exactly that kind at the
// current position; each Take* either returns the token and advances, or
// returns an empty text. Positions are 1-based byte offsets into the text;
// columns count bytes (a tab is one column).
//
// Views returned by the readers point into the loaded text and stay valid
// until the next LoadText or the parser's destruction.
#pragma once

#include <algorithm>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// One block-comment pair, e.g. "(*,*)": the pair text as given and its two
// delimiters. A pair is in use only when both delimiters are non-empty.
struct TfsCommentBlock {
  std::string pair;
  std::string open;
  std::string close;
};

using TfsCharSet = std::bitset<256>;

class TfsParser {
 public:
  TfsParser();

  // Settings. Plain fields: a grammar assigns them directly.
  TfsCharSet identchars;
  std::string commentline1;
  std::string commentline2;
  TfsCommentBlock commentblock1;
  TfsCommentBlock commentblock2;
  std::string stringquotes;  // only the first character is used
  std::string hexsequence;   // prefix of hexadecimal numbers
  std::string skipchar;      // line continuation; only the first character is used
  bool skipeol = true;       // true: line ends are blanks
  bool casesensitive = false;  // reserved words compared exactly

  // Empties the reserved words and restores the default settings; leaves
  // commentline2 and casesensitive as they are.
  void ResetSettings();
  void DefineIdentChars(std::string_view chars);
  // pair_number 1 or 2 (others are ignored); pair text "open,close".
  void DefineCommentBlock(int pair_number, std::string_view pair_text);

  // Reserved words. Duplicates (under the case-insensitive comparison) are
  // kept once.
  void AddReservedWord(std::string_view word);
  void ClearReservedWords();
  bool IsReservedWord(std::string_view word) const { return ReservedWordIndex(word) >= 0; }
  // The word's place in ReservedWords(), or -1 when it is not reserved.
  int ReservedWordIndex(std::string_view word) const;
  // The words in sorted (case-insensitive) order.
  const std::vector<std::string>& ReservedWords() const { return reserved_; }

  // Starts a new text: position and token start 1, line starts rebuilt.
  void LoadText(std::string_view text);
  // The loaded text without the end sentinel.
  std::string_view Text() const { return std::string_view(text_).substr(0, size_); }
  int Size() const { return size_; }

  int Position() const { return position_; }
  // Clamped to the text and its sentinel so that no reader looks outside.
  void SetPosition(int position) {
    position_ = std::clamp(position, 1, size_ + 1);
    token_start_ = position_;
  }
  int TokenStart() const { return token_start_; }

  void SkipBlanks();
  bool TakeLineEnd();
  std::string_view TakeWord();
  std::string_view TakeIdentifier();  // a word that is not reserved
  std::string_view TakeKeyword();     // any word, reserved ones too
  std::string_view TakePunct();       // one printable non-alphanumeric character
  // The text from the position up to end, as a token read there before
  // (the caller knows where it ends): token start and position as the
  // reader that read it left them.
  std::string_view TakeKnownToken(int end);
  // The number as written; a custom hexsequence is replaced by "$".
  std::string TakeNumber();
  // The literal's content between single quotes, quotes inside not doubled.
  std::string TakeString();
  // Raw text up to the character that closes the bracket level (not consumed).
  std::string_view TakeBracketText();

  // "line:column" of the current position (or of a given one).
  std::string LineColumnText() const;
  std::string LineColumnText(int position) const;
  // The same text appended to out (no temporary strings), or written at
  // out (room for kMaxLineColumnText characters), returning its end.
  void AppendLineColumn(std::string& out, int position) const;
  static constexpr std::size_t kMaxLineColumnText = 32;
  char* WriteLineColumn(char* out, int position) const;
  struct TLineColumn {
    int line;
    int column;
  };
  TLineColumn LineColumnOf(int position) const;
  // Position of column on line (both 1-based), or -1 for a line that does
  // not exist.
  int OffsetOfLineColumn(int column, int line) const;

 private:
  char At(int position) const { return text_[static_cast<std::size_t>(position - 1)]; }
  unsigned char ByteAt(int position) const { return static_cast<unsigned char>(At(position)); }
  bool StartsWithAt(int position, std::string_view marker) const;
  [[gnu::always_inline]] bool IsBlank(unsigned char c) const { return c <= 32 && (skipeol || c != 13); }
  [[gnu::always_inline]] bool MayStartBlanks(unsigned char c) const {
    const auto starts = [c](const std::string& marker) {
      return !marker.empty() && static_cast<unsigned char>(marker.front()) == c;
    };
    return c <= 32 || starts(skipchar) || starts(commentline1) || starts(commentline2) ||
           starts(commentblock1.open) || starts(commentblock2.open);
  }
  void SkipPlainBlanks();
  bool SkipLineComment();
  bool SkipBlockComment();
  void SkipLineEndRun();
  bool ReadDigits(bool hex);
  bool ReadIntegerForm();
  bool ReadRealForm();
  bool ReadQuotedPart(std::string& out);
  bool ReadCharCode(std::string& out);
  std::string FoldCase(std::string_view word) const;
  static constexpr std::size_t kMaxAsciiKey = 64;
  static bool AsciiKeyAndHash(std::string_view word, char* buffer, std::size_t& hash);
  static std::size_t KeyHash(std::string_view key);
  void RebuildKeyTable();

  std::string text_;  // source text plus a 0 byte as end sentinel
  int size_ = 0;
  int position_ = 1;
  int token_start_ = 1;
  std::vector<int> line_starts_;      // 0, then the position of every LF
  mutable int last_line_ = 1;         // line of the last LineColumnOf
  mutable int line_digits_of_ = 0;    // WriteLineColumn: the line whose digits are kept
  mutable int line_digits_size_ = 0;
  mutable char line_digits_[16] = {};
  std::vector<std::string> reserved_;  // sorted by folded key
  std::vector<std::string> reserved_keys_;  // folded, same order
  std::vector<int> key_table_;  // hash table of indices into reserved_keys_; -1 free
  // Sizes of the shortest and the longest key: most identifiers are ruled
  // out by their size alone.
  std::size_t min_key_size_ = std::string::npos;
  std::size_t max_key_size_ = 0;
};

}  // namespace kx
