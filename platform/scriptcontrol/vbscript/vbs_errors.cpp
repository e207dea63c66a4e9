/*
 * Turns VBScript error numbers into texts, thrown VbsError values and HRESULTs. A text is looked
 * up first in the sorted table here, then among the platform's run-time texts, and a fixed text
 * answers when neither knows the number. The throwing functions fill in number, description and
 * perhaps a name; line, column and flags stay at their defaults, and whoever catches the error
 * adds the position. Apart from the constant table there is no state, so the calls may come in any
 * order.
 */
#include "platform/scriptcontrol/vbscript/vbs_errors.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/automation/automation_error.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

namespace {

// The texts point at string literals, so a view taken from a row stays valid for the whole run.
struct ErrorRow {
  std::int32_t number;
  std::string_view text;  // UTF-8, as every message table
};

// The compilation and regular-expression errors, sorted by number; the
// run-time texts are the platform's (automation_error.h).
constexpr std::array kErrorTexts{
    ErrorRow{1001, "Out of memory"},
    ErrorRow{1002, "Syntax error"},
    ErrorRow{1003, "Expected ':'"},
    ErrorRow{1005, "Expected '('"},
    ErrorRow{1006, "Expected ')'"},
    ErrorRow{1007, "Expected ']'"},
    ErrorRow{1010, "Expected identifier"},
    ErrorRow{1011, "Expected '='"},
    ErrorRow{1012, "Expected 'If'"},
    ErrorRow{1013, "Expected 'To'"},
    ErrorRow{1014, "Expected 'End'"},
    ErrorRow{1015, "Expected 'Function'"},
    ErrorRow{1016, "Expected 'Sub'"},
    ErrorRow{1017, "Expected 'Then'"},
    ErrorRow{1018, "Expected 'Wend'"},
    ErrorRow{1019, "Expected 'Loop'"},
    ErrorRow{1020, "Expected 'Next'"},
    ErrorRow{1021, "Expected 'Case'"},
    ErrorRow{1022, "Expected 'Select'"},
    ErrorRow{1023, "Expected expression"},
    ErrorRow{1024, "Expected statement"},
    ErrorRow{1025, "Expected end of statement"},
    ErrorRow{1026, "Expected integer constant"},
    ErrorRow{1027, "Expected 'While' or 'Until'"},
    ErrorRow{1028, "Expected 'While', 'Until' or end of statement"},
    ErrorRow{1029, "Expected 'With'"},
    ErrorRow{1030, "Identifier too long"},
    ErrorRow{1031, "Invalid number"},
    ErrorRow{1032, "Invalid character"},
    ErrorRow{1033, "Unterminated string constant"},
    ErrorRow{1034, "Unterminated comment"},
    ErrorRow{1037, "Invalid use of 'Me' keyword"},
    ErrorRow{1038, "'loop' without 'do'"},
    ErrorRow{1039, "Invalid 'exit' statement"},
    ErrorRow{1040, "Invalid 'for' loop control variable"},
    ErrorRow{1041, "Name redefined"},
    ErrorRow{1042, "Must be first statement on the line"},
    ErrorRow{1043, "Cannot assign to non-ByVal argument"},
    ErrorRow{1044, "Cannot use parentheses when calling a Sub"},
    ErrorRow{1045, "Expected literal constant"},
    ErrorRow{1046, "Expected 'In'"},
    ErrorRow{1047, "Expected 'Class'"},
    ErrorRow{1048, "Must be defined inside a Class"},
    ErrorRow{1049, "Expected Let or Set or Get in property declaration"},
    ErrorRow{1050, "Expected 'Property'"},
    ErrorRow{1051, "Number of arguments must be consistent across properties specification"},
    ErrorRow{1052, "Cannot have multiple default property/method in a Class"},
    ErrorRow{1053, "Class initialize or terminate do not have arguments"},
    ErrorRow{1054, "Property set or let must have at least one argument"},
    ErrorRow{1055, "Unexpected 'Next'"},
    ErrorRow{1057, "'Default' specification must also specify 'Public'"},
    ErrorRow{1058, "'Default' specification can only be on Property Get"},
    ErrorRow{5016, "Regular expression object expected"},
    ErrorRow{5017, "Syntax error in regular expression"},
    ErrorRow{5018, "Unexpected quantifier"},
    ErrorRow{5019, "Expected ']' in regular expression"},
    ErrorRow{5020, "Expected ')' in regular expression"},
    ErrorRow{5021, "Invalid range in character set"},
};

}  // namespace

std::string_view ErrorText(std::int32_t number) {
  // A binary search, so a row added out of order could make numbers impossible to find. The result
  // is only the first row not below the number: 1004 stops at row 1005, and the comparison that
  // follows rejects it.
  auto it = std::lower_bound(kErrorTexts.begin(), kErrorTexts.end(), number,
                             [](const ErrorRow& row, std::int32_t n) { return row.number < n; });
  if (it != kErrorTexts.end() && it->number == number) return it->text;
  // Numbers below the table come here too: 13 stops at row 1001, does not match, and gets the
  // platform's text. Where both know a number, the table above wins.
  const std::string_view runTime = automation::ErrorText(number);
  return runTime.empty() ? msg::kUnknownRuntimeError : runTime;
}

void Throw(std::int32_t number) { Throw(number, Utf8ToWide(ErrorText(number))); }

void Throw(std::int32_t number, std::u16string description) {
  VbsError error;
  error.number = number;
  error.description = std::move(description);
  throw error;
}

void ThrowNamed(std::int32_t number, std::u16string name) {
  VbsError error;
  error.number = number;
  error.description = Utf8ToWide(ErrorText(number));
  error.name = std::move(name);
  throw error;
}

std::u16string FullDescription(const VbsError& error) {
  // Without a name the description goes out as it stands, with no empty quotes behind it.
  if (error.name.empty()) return error.description;
  return error.description + u": '" + error.name + u"'";
}

HRESULT ErrorHResult(std::int32_t number) {
  // 13 becomes 0x800A000D and 32811 becomes 0x800A802B. Zero, negative numbers and those above
  // 0xFFFF keep their bits, so 0 stays S_OK.
  if (number > 0 && number <= 0xFFFF) return static_cast<HRESULT>(0x800A0000u | static_cast<std::uint32_t>(number));
  return static_cast<HRESULT>(number);
}

std::int32_t ErrorNumberOf(HRESULT hr) {
  const auto bits = static_cast<std::uint32_t>(hr);
  // The mask is applied to the unsigned bits because a failing HRESULT is negative as a signed
  // number. 0x800A01F4 gives back 500, while 0x80004005 does not match and stays the negative
  // number it is.
  if ((bits & 0xFFFF0000u) == 0x800A0000u) return static_cast<std::int32_t>(bits & 0xFFFFu);
  return static_cast<std::int32_t>(hr);
}

}  // namespace kx::vbs
