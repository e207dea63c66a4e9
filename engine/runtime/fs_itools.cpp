/*
 * Turns text and argument records into the values the script runtime works with. A routine's
 * declaration is walked once from left to right by a parser: kind, name and result type go into
 * the routine item, then each parameter group appends its parameters, with types looked up in the
 * script and defaults converted by the same literal reader that callers can use directly. Separate
 * helpers read "line:column" positions and convert between Variants and argument records. A
 * malformed declaration or number throws, whereas an unreadable position part becomes 0 and an
 * unknown type name counts as a class.
 */
#include "engine/runtime/fs_itools.h"

#include <charconv>
#include <cstdlib>

#include "engine/front/fs_iparser.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "platform/exceptions.h"
#include "platform/format/text_to_value.h"
#include "platform/objects/handles.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

// The message ends with the whole declaration, not just the part that failed. Being noreturn, it
// lets the parsing functions use what they read right after the check.
[[noreturn]] void BadDeclaration(std::string_view declaration) {
  throw Exception(std::string(runtime::msg::kBadDeclaration) + std::string(declaration));
}

// The identifier that follows the last ":" of the declaration the parser
// holds; the parser's position stays where it was.
std::string ResultTypeName(TfsParser& parser) {
  const std::size_t colon = parser.Text().rfind(':');
  if (colon == std::string_view::npos) return "";
  const int at = parser.Position();
  // Parser positions count from 1 while rfind counts from 0, so colon + 2 is the character after
  // the colon: in "function F: Byte" the colon has index 10 and reading starts at position 12.
  parser.SetPosition(static_cast<int>(colon) + 2);
  std::string name(parser.TakeWord());
  parser.SetPosition(at);
  return name;
}

// A punctuation character after blanks; empty when none.
std::string_view TakeSymbol(TfsParser& parser) {
  parser.SkipBlanks();
  return parser.TakePunct();
}

// Consumes the symbol when it matches. Otherwise the position goes back to before the skipped
// blanks, so a caller can try one symbol after another.
bool PeekSymbol(TfsParser& parser, std::string_view symbol) {
  int at = parser.Position();
  bool found = TakeSymbol(parser) == symbol;
  if (!found) parser.SetPosition(at);
  return found;
}

// default: ["-"] number | string | identifier
Variant ParseDefault(TfsParser& parser, const TfsScript& script, std::string_view declaration) {
  // The sign is taken apart from the number and put back in front of it, so "- 5" and "-5" both
  // reach LiteralToVariant as "-5". A minus before anything but a number is an error.
  bool negative = PeekSymbol(parser, "-");
  std::string number = parser.TakeNumber();
  if (!number.empty()) return LiteralToVariant(negative ? "-" + number : number);
  if (negative) BadDeclaration(declaration);
  std::string text = parser.TakeString();  // comes back in single quotes
  if (!text.empty()) return LiteralToVariant(text);
  std::string_view name = parser.TakeWord();
  if (name.empty()) BadDeclaration(declaration);
  // A name stands for the value its item has now, at parse time. An unknown name gives Null, which
  // ParseGroup treats as no default.
  const TfsCustomVariable* item = script.FindItem(name);
  return item ? item->Value() : Variant::Null();
}

// group: ["var" | "const"] name {"," name} ":" type ["=" default]
// The group's parameters are appended as their names come; the type and
// the default behind the names are given to them afterwards.
void ParseGroup(TfsParser& parser, const TfsScript& script, TfsCustomVariable& routine,
                std::string_view declaration) {
  std::string_view word = parser.TakeWord();
  bool isVar = SameText(word, "var");
  if (isVar || SameText(word, "const")) word = parser.TakeWord();
  // Marks where this group's parameters begin, so that the loop below leaves the types of earlier
  // groups alone.
  const std::size_t first = routine.Count();
  while (true) {
    if (word.empty()) BadDeclaration(declaration);
    routine.Append(std::make_unique<TfsParamItem>(word, isVar, false, "", fvtVariant));
    if (!PeekSymbol(parser, ",")) break;
    word = parser.TakeWord();
  }
  if (!PeekSymbol(parser, ":")) BadDeclaration(declaration);
  std::string_view typeName = parser.TakeWord();
  if (typeName.empty()) BadDeclaration(declaration);
  Variant defValue = Variant::Null();
  if (PeekSymbol(parser, "=")) defValue = ParseDefault(parser, script, declaration);
  TfsVarType type = TypeOfName(typeName, script);
  for (std::size_t i = first; i < routine.Count(); ++i) {
    TfsParamItem* param = routine.Param(i);
    param->SetTypeName(typeName);
    param->SetType(type);
  }
  // Only the last name takes the default, and is optional when it has one.
  TfsParamItem* last = routine.Param(routine.Count() - 1);
  // Null doubles as "no default given". In "a, b: Integer = 5" only b becomes optional, with 5; a
  // must still be passed.
  last->SetOptional(!defValue.IsNull());
  last->SetDefValue(defValue);
}

// Reads an optional minus, then decimal digits or "$" and hex digits; the whole text must match.
// On failure `out` is left untouched.
bool ParseInt64(std::string_view text, std::int64_t& out) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Only decimals are held to the signed range, where a minus allows one more: 2^63 passes as
  // "-9223372036854775808" but not without the sign. Hex may use all 64 bits, so
  // "$FFFFFFFFFFFFFFFF" becomes -1.
  if (base == 10 && magnitude > (negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1)) {
    return false;
  }
  // Negating while still unsigned avoids signed overflow for a magnitude of 2^63.
  out = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

}  // namespace

// declaration: ["macro"] ("function" | "procedure" | "constructor") name
//              ["(" group {";" group} ")"] [":" type] [";"]
void ParseDeclarationInto(std::string_view declaration, const TfsScript& script, TfsCustomVariable& routine) {
  TfsParser parser;
  parser.LoadText(declaration);
  std::string kind(parser.TakeWord());
  bool macro = kind.size() >= 5 && SameText(std::string_view(kind).substr(0, 5), "macro");
  if (macro) {
    kind.erase(0, 5);
    if (kind.empty()) kind = parser.TakeWord();  // "macro function F" as well as "macrofunction F"
  }
  bool isFunc = SameText(kind, "function");
  std::string_view name = parser.TakeWord();
  if (name.empty()) BadDeclaration(declaration);

  // Read ahead of the parameters, since the type stands behind them; ResultTypeName puts the
  // position back, so the "(" is still next.
  std::string resultTypeName = isFunc ? ResultTypeName(parser) : "";
  routine.SetName(name);
  routine.SetType(TypeOfName(resultTypeName, script));
  routine.SetTypeName(resultTypeName);
  routine.SetMacro(macro);

  // The second test accepts "()" as an empty list and consumes its ")". Parameters are appended to
  // those `routine` already holds, and an error in a later group leaves the earlier ones in place.
  if (PeekSymbol(parser, "(") && !PeekSymbol(parser, ")")) {
    do {
      ParseGroup(parser, script, routine, declaration);
    } while (PeekSymbol(parser, ";"));
    if (!PeekSymbol(parser, ")")) BadDeclaration(declaration);
  }
}

std::unique_ptr<TfsCustomVariable> ParseDeclaration(std::string_view declaration,
                                                    const TfsScript& script) {
  auto routine = std::make_unique<TfsCustomVariable>("", fvtVariant, "");
  ParseDeclarationInto(declaration, script, *routine);
  return routine;
}

Variant LiteralToVariant(std::string_view text) {
  if (text.empty()) return Variant::Null();
  if (text[0] == '\'') {
    return Variant(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view());
  }
  // Integers are tried first, so "5" does not become a float. "2147483647" gives an Integer and
  // "2147483648" an Int64; a decimal too large for 64 bits falls through and is read as a double.
  std::int64_t integer = 0;
  if (ParseInt64(text, integer)) {
    // Integers that leave 32 bits, in either direction, stay 64-bit.
    if (integer > INT32_MAX || integer < INT32_MIN) return Variant::FromInt64(integer);
    return Variant(static_cast<std::int32_t>(integer));
  }
  double number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw EConvertError(FormatMessage(format::msg::kNotAFloat, {text}));
  }
  return Variant(number);
}

TfsSourcePos ParseSourcePos(std::string_view text) {
  TfsSourcePos pos;
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return pos;
  // A decimal int with an optional minus, nothing else; 0 when the part is
  // anything else or does not fit. The compiler reads two positions per
  // expression, so this is a plain loop.
  auto number = [](std::string_view part) {
    const bool negative = !part.empty() && part[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (part.size() == first) return 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (std::size_t i = first; i < part.size(); ++i) {
      const char c = part[i];
      if (c < '0' || c > '9') return 0;
      value = value * 10 + (c - '0');
      // Testing after each digit keeps `value` far from 64-bit overflow, however long the part is.
      if (value > limit) return 0;
    }
    return static_cast<int>(negative ? -value : value);
  };

  pos.line = number(text.substr(0, colon));
  pos.column = number(text.substr(colon + 1));
  return pos;
}

// Types are found as items of the script, by the same lookup as other names.
TfsVarType TypeOfName(std::string_view typeName, const TfsScript& script) {
  const TfsCustomVariable* item = script.FindItem(typeName);
  return item ? item->Type() : fvtClass;
}

Variant ArgRecordToVariant(const TfsArgRecord& record) {
  switch (record.kind) {
    case TfsArgRecord::vtInteger: return Variant(static_cast<std::int32_t>(record.integer));
    case TfsArgRecord::vtObject: return Variant(HandleOf(record.object));
    case TfsArgRecord::vtBoolean: return Variant(record.boolean);
    case TfsArgRecord::vtChar: return Variant(std::string_view(&record.character, 1));
    case TfsArgRecord::vtString:
    case TfsArgRecord::vtAnsiString: return Variant(record.text);
    case TfsArgRecord::vtExtended: return Variant(static_cast<double>(record.extended));
    case TfsArgRecord::vtCurrency:
      // A currency record holds a scaled integer; dividing gives the amount as a double.
      return Variant(static_cast<double>(record.integer) / static_cast<double>(kCurrencyScale));
    case TfsArgRecord::vtVariant: return record.variant;
    case TfsArgRecord::vtInt64: return Variant::FromInt64(record.integer);
    default: return Variant::Null();
  }
}

// Goes through the first dimension, both bounds included; a value that is not an array gives no
// records. The trip back through ArgRecordToVariant is not exact: currency and dates return as
// doubles, and small integer types as 32-bit Integers.
std::vector<TfsArgRecord> VariantToArgRecords(const Variant& array) {
  std::vector<TfsArgRecord> records;
  if (!array.IsArray()) return records;
  for (std::int32_t i = array.LowBound(1); i <= array.HighBound(1); ++i) {
    Variant v = array.GetElement({i});
    TfsArgRecord r;
    switch (v.Type()) {
      case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
      case varLongWord:
        r.kind = TfsArgRecord::vtInteger;
        r.integer = v.ToInteger();
        break;
      case varSingle: case varDouble: case varCurrency: case varDate:
        r.kind = TfsArgRecord::vtExtended;
        r.extended = v.ToDouble();
        break;
      case varString: case varOleStr:
        r.kind = TfsArgRecord::vtString;
        // Text beyond 255 characters is dropped.
        r.text = v.ToString().substr(0, 255);
        break;
      case varBoolean:
        r.kind = TfsArgRecord::vtBoolean;
        r.boolean = v.AsBoolean();
        break;
      case varInt64:
        r.kind = TfsArgRecord::vtInt64;
        r.integer = v.AsInt64();
        break;
      case varVariant:
        r.kind = TfsArgRecord::vtVariant;
        r.variant = v;
        break;
      default:  // Null, Empty, objects, arrays: the integer 0
        break;
    }
    records.push_back(std::move(r));
  }
  return records;
}

void FreeArgRecords(std::vector<TfsArgRecord>& records) { records.clear(); }

}  // namespace kx
