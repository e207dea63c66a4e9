#include "platform/scriptcontrol/vbscript/vbs_errors.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/automation/automation_error.h"

namespace kx::vbs {

namespace {

struct ErrorRow {
  std::int32_t number;
  std::u16string_view text;
};

// The compilation and regular-expression errors, sorted by number; the
// run-time texts are the platform's (automation_error.h).
constexpr std::array kErrorTexts{
    ErrorRow{1001, u"Out of memory"},
    ErrorRow{1002, u"Syntax error"},
    ErrorRow{1003, u"Expected ':'"},
    ErrorRow{1005, u"Expected '('"},
    ErrorRow{1006, u"Expected ')'"},
    ErrorRow{1007, u"Expected ']'"},
    ErrorRow{1010, u"Expected identifier"},
    ErrorRow{1011, u"Expected '='"},
    ErrorRow{1012, u"Expected 'If'"},
    ErrorRow{1013, u"Expected 'To'"},
    ErrorRow{1014, u"Expected 'End'"},
    ErrorRow{1015, u"Expected 'Function'"},
    ErrorRow{1016, u"Expected 'Sub'"},
    ErrorRow{1017, u"Expected 'Then'"},
    ErrorRow{1018, u"Expected 'Wend'"},
    ErrorRow{1019, u"Expected 'Loop'"},
    ErrorRow{1020, u"Expected 'Next'"},
    ErrorRow{1021, u"Expected 'Case'"},
    ErrorRow{1022, u"Expected 'Select'"},
    ErrorRow{1023, u"Expected expression"},
    ErrorRow{1024, u"Expected statement"},
    ErrorRow{1025, u"Expected end of statement"},
    ErrorRow{1026, u"Expected integer constant"},
    ErrorRow{1027, u"Expected 'While' or 'Until'"},
    ErrorRow{1028, u"Expected 'While', 'Until' or end of statement"},
    ErrorRow{1029, u"Expected 'With'"},
    ErrorRow{1030, u"Identifier too long"},
    ErrorRow{1031, u"Invalid number"},
    ErrorRow{1032, u"Invalid character"},
    ErrorRow{1033, u"Unterminated string constant"},
    ErrorRow{1034, u"Unterminated comment"},
    ErrorRow{1037, u"Invalid use of 'Me' keyword"},
    ErrorRow{1038, u"'loop' without 'do'"},
    ErrorRow{1039, u"Invalid 'exit' statement"},
    ErrorRow{1040, u"Invalid 'for' loop control variable"},
    ErrorRow{1041, u"Name redefined"},
    ErrorRow{1042, u"Must be first statement on the line"},
    ErrorRow{1043, u"Cannot assign to non-ByVal argument"},
    ErrorRow{1044, u"Cannot use parentheses when calling a Sub"},
    ErrorRow{1045, u"Expected literal constant"},
    ErrorRow{1046, u"Expected 'In'"},
    ErrorRow{1047, u"Expected 'Class'"},
    ErrorRow{1048, u"Must be defined inside a Class"},
    ErrorRow{1049, u"Expected Let or Set or Get in property declaration"},
    ErrorRow{1050, u"Expected 'Property'"},
    ErrorRow{1051, u"Number of arguments must be consistent across properties specification"},
    ErrorRow{1052, u"Cannot have multiple default property/method in a Class"},
    ErrorRow{1053, u"Class initialize or terminate do not have arguments"},
    ErrorRow{1054, u"Property set or let must have at least one argument"},
    ErrorRow{1055, u"Unexpected 'Next'"},
    ErrorRow{1057, u"'Default' specification must also specify 'Public'"},
    ErrorRow{1058, u"'Default' specification can only be on Property Get"},
    ErrorRow{5016, u"Regular expression object expected"},
    ErrorRow{5017, u"Syntax error in regular expression"},
    ErrorRow{5018, u"Unexpected quantifier"},
    ErrorRow{5019, u"Expected ']' in regular expression"},
    ErrorRow{5020, u"Expected ')' in regular expression"},
    ErrorRow{5021, u"Invalid range in character set"},
};

}  // namespace

std::u16string_view ErrorText(std::int32_t number) {
  auto it = std::lower_bound(kErrorTexts.begin(), kErrorTexts.end(), number,
                             [](const ErrorRow& row, std::int32_t n) { return row.number < n; });
  if (it != kErrorTexts.end() && it->number == number) return it->text;
  const std::u16string_view runTime = automation::ErrorText(number);
  return runTime.empty() ? u"Unknown runtime error" : runTime;
}

void Throw(std::int32_t number) { Throw(number, std::u16string(ErrorText(number))); }

void Throw(std::int32_t number, std::u16string description) {
  VbsError error;
  error.number = number;
  error.description = std::move(description);
  throw error;
}

void ThrowNamed(std::int32_t number, std::u16string name) {
  VbsError error;
  error.number = number;
  error.description = std::u16string(ErrorText(number));
  error.name = std::move(name);
  throw error;
}

std::u16string FullDescription(const VbsError& error) {
  if (error.name.empty()) return error.description;
  return error.description + u": '" + error.name + u"'";
}

HRESULT ErrorHResult(std::int32_t number) {
  if (number > 0 && number <= 0xFFFF) return static_cast<HRESULT>(0x800A0000u | static_cast<std::uint32_t>(number));
  return static_cast<HRESULT>(number);
}

std::int32_t ErrorNumberOf(HRESULT hr) {
  const auto bits = static_cast<std::uint32_t>(hr);
  if ((bits & 0xFFFF0000u) == 0x800A0000u) return static_cast<std::int32_t>(bits & 0xFFFFu);
  return static_cast<std::int32_t>(hr);
}

}  // namespace kx::vbs
