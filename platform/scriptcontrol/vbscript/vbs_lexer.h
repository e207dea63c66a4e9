// The VBScript tokenizer: source text (UTF-16) to a list of tokens with
// their 1-based lines and 0-based columns.
//
// Line continuation (" _" at a line's end) joins lines, comments (' and
// Rem) are dropped, and every line end or ':' becomes one statement end.
// Keywords are recognised without regard to case; after a '.' every word
// is a plain name, so objects may have members called "Rem" or "End".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/variant.h"

namespace kx::vbs {

enum class Tok : std::uint8_t {
  kEnd,        // end of the text
  kNewLine,    // a line end
  kColon,      // ':' between statements
  kName,       // an identifier (also [bracketed] ones)
  kNumber,     // a numeric literal; value in `value`
  kString,     // a string literal; value in `value`
  kDate,       // a #date# literal; value in `value`
  kLParen, kRParen, kComma, kDot,
  kAmp, kPlus, kMinus, kStar, kSlash, kBackslash, kCaret,
  kEq, kNe, kLt, kGt, kLe, kGe,
  // Keywords.
  kAnd, kByRef, kByVal, kCall, kCase, kClass, kConst, kDefault, kDim, kDo, kEach, kElse,
  kElseIf, kEmpty, kEnd_, kEqv, kError, kExit, kExplicit, kFalse, kFor, kFunction, kGet,
  kGoTo, kIf, kImp, kIn, kIs, kLet, kLoop, kMe, kMod, kNew, kNext, kNot, kNothing, kNull,
  kOn, kOption, kOr, kPreserve, kPrivate, kProperty, kPublic, kReDim, kResume, kSelect,
  kSet, kStep, kStop, kSub, kThen, kTo, kTrue, kUntil, kWend, kWhile, kWith, kXor,
};

struct Token {
  Tok kind = Tok::kEnd;
  std::int32_t line = 1;    // 1-based
  std::int32_t column = 0;  // 0-based, in UTF-16 units
  std::u16string text;      // the word as written (names and keywords)
  Variant value;            // literals
  // A name directly followed by '(' (no space): `f(x)` rather than `f (x)`.
  bool spaceBefore = false;
};

// Words that some keywords may also be used as: "Error", "Explicit",
// "Default", "Property", "Step", "Preserve", "Get", "Let" are names where
// no statement gives them meaning.
bool IsContextualKeyword(Tok kind);

// Throws VbsError (compile) for bad characters, numbers and strings.
std::vector<Token> Tokenize(std::u16string_view source);

// The text of line `line` (1-based) of `source`, without its line end.
std::u16string SourceLine(std::u16string_view source, std::int32_t line);

}  // namespace kx::vbs
