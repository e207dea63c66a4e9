// The texts that the grammar-driven parser, the language registry and the
// syntax trees' XML show to users. Syntax errors themselves come from the
// grammar's errors table.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/message_format.h"

namespace kx::front::msg {

inline constexpr std::string_view kInvalidLanguageDefinition = "Invalid language definition";
inline constexpr std::string_view kLanguageNotFound = "Language '%s' not found";
// Recorded as a syntax error when constructs nest deeper than the parser's
// recursion allows (see TfsILParser::kMaxNesting).
inline constexpr std::string_view kNestingTooDeep = "Nesting too deep";
// A text of the output (a token, a used unit's tree) too long to keep is
// the platform's variant::msg::kOutOfMemory.

// A used unit that cannot be read as a script's text.
inline constexpr std::string_view kUnitNotAFile = "Unit \"%s\" is not a regular file";
inline constexpr std::string_view kUnitTooLarge = "Unit \"%s\" is larger than 64 MiB";

// The XML documents of syntax trees: a text that is no such document, and
// an element moved under itself, its own descendant or the document root.
inline constexpr std::string_view kInvalidFileFormat = "Invalid file format";
inline constexpr std::string_view kCannotAdopt = "Element cannot be added here";

inline std::string UnitMessage(std::string_view pattern, std::string_view path) {
  return FormatMessage(pattern, {path});
}

// kLanguageNotFound with its %s replaced by the name.
inline std::string LanguageNotFound(std::string_view name) {
  return FormatMessage(kLanguageNotFound, {name});
}

}  // namespace kx::front::msg
