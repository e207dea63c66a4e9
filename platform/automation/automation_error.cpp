/*
 * Turns run-time error numbers into texts and HRESULTs, and moves an error from the place it is
 * raised to the caller's EXCEPINFO. Code that detects an error throws its number with Fail; the
 * code that catches it passes the number to ReportError, which looks up the text and fills the
 * record. The table is a compile-time constant, so lookups need no set-up and no locking.
 */
#include "platform/automation/automation_error.h"

#include <algorithm>
#include <array>

#include "platform/text/bstr.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

// The number is the search key. The text views a string literal, so what ErrorText returns stays
// valid as long as the library is loaded.
struct ErrorRow {
  std::int32_t number;
  std::string_view text;  // UTF-8, as every message table
};

// The run-time errors of the system, sorted by number. The script engines
// take their run-time texts from here, so an error an object raises reads
// the same as one the engine raises itself.
constexpr std::array kRunTimeTexts{
    ErrorRow{5, "Invalid procedure call or argument"},
    ErrorRow{6, "Overflow"},
    ErrorRow{7, "Out of memory"},
    ErrorRow{9, "Subscript out of range"},
    ErrorRow{10, "This array is fixed or temporarily locked"},
    ErrorRow{11, "Division by zero"},
    ErrorRow{13, "Type mismatch"},
    ErrorRow{14, "Out of string space"},
    ErrorRow{17, "Can't perform requested operation"},
    ErrorRow{28, "Out of stack space"},
    ErrorRow{35, "Sub or Function not defined"},
    ErrorRow{48, "Error in loading DLL"},
    ErrorRow{51, "Internal error"},
    ErrorRow{52, "Bad file name or number"},
    ErrorRow{53, "File not found"},
    ErrorRow{54, "Bad file mode"},
    ErrorRow{55, "File already open"},
    ErrorRow{57, "Device I/O error"},
    ErrorRow{58, "File already exists"},
    ErrorRow{61, "Disk full"},
    ErrorRow{62, "Input past end of file"},
    ErrorRow{67, "Too many files"},
    ErrorRow{68, "Device unavailable"},
    ErrorRow{70, "Permission denied"},
    ErrorRow{71, "Disk not ready"},
    ErrorRow{74, "Can't rename with different drive"},
    ErrorRow{75, "Path/File access error"},
    ErrorRow{76, "Path not found"},
    ErrorRow{91, "Object variable not set"},
    ErrorRow{92, "For loop not initialized"},
    ErrorRow{94, "Invalid use of Null"},
    ErrorRow{322, "Can't create necessary temporary file"},
    ErrorRow{424, "Object required"},
    ErrorRow{429, "ActiveX component can't create object"},
    ErrorRow{430, "Class doesn't support Automation"},
    ErrorRow{432, "File name or class name not found during Automation operation"},
    ErrorRow{438, "Object doesn't support this property or method"},
    ErrorRow{440, "Automation error"},
    ErrorRow{445, "Object doesn't support this action"},
    ErrorRow{446, "Object doesn't support named arguments"},
    ErrorRow{447, "Object doesn't support current locale setting"},
    ErrorRow{448, "Named argument not found"},
    ErrorRow{449, "Argument not optional"},
    ErrorRow{450, "Wrong number of arguments or invalid property assignment"},
    ErrorRow{451, "Object not a collection"},
    ErrorRow{453, "Specified DLL function not found"},
    ErrorRow{457, "This key is already associated with an element of this collection"},
    ErrorRow{458, "Variable uses an Automation type not supported in VBScript"},
    ErrorRow{462, "The remote server machine does not exist or is unavailable"},
    ErrorRow{481, "Invalid picture"},
    ErrorRow{500, "Variable is undefined"},
    ErrorRow{501, "Illegal assignment"},
    ErrorRow{502, "Object not safe for scripting"},
    ErrorRow{503, "Object not safe for initializing"},
    ErrorRow{504, "Object not safe for creating"},
    ErrorRow{505, "Invalid or unqualified reference"},
    ErrorRow{506, "Class not defined"},
    ErrorRow{507, "An exception occurred"},
    ErrorRow{32811, "Element not found"},
};

}  // namespace

std::string_view ErrorText(std::int32_t number) {
  // Binary search, which works only while the rows ascend by number; a new row put in the wrong
  // place could hide itself or others.
  auto it = std::lower_bound(kRunTimeTexts.begin(), kRunTimeTexts.end(), number,
                             [](const ErrorRow& row, std::int32_t n) { return row.number < n; });
  // The search stops at the first row not below the number, which need not be a match: 8 stops at
  // row 9 and so has no text. A number above 32811 stops at the end, which must be tested before
  // the row is read.
  if (it != kRunTimeTexts.end() && it->number == number) return it->text;
  return {};
}

HRESULT ErrorResult(std::int32_t number) {
  // The low 16 bits carry the number: 53 is 0x35 and gives 0x800A0035, and 32811 is 0x802B and
  // gives 0x800A802B. The mask keeps larger or negative numbers from changing the upper half.
  return static_cast<HRESULT>(0x800A0000u | (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

// AutomationError does not derive from std::exception, so a handler for std::exception alone lets
// it through; it has to be caught by its own type.
void Fail(std::int32_t number) { throw AutomationError{number}; }

HRESULT ReportError(std::int32_t number, EXCEPINFO* info) {
  if (info) {
    // Clearing has to come before the fields are filled, or it would undo them.
    ClearExcepInfo(*info);
    info->scode = ErrorResult(number);
    // By COM convention the strings now belong to the caller, who frees them. A number without a
    // text still arrives in scode, with an empty description.
    info->bstrDescription = SysAllocString(Utf8ToWide(ErrorText(number)));
    info->bstrSource = SysAllocString(Utf8ToWide(msg::kRunTimeSource));
  }
  // The same answer with or without a record; a caller that passed none learns only that the call
  // failed.
  return DISP_E_EXCEPTION;
}

}  // namespace kx::automation
