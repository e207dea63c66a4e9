#include "platform/automation/automation_error.h"

#include <algorithm>
#include <array>

#include "platform/text/bstr.h"
#include "platform/text/codepage.h"

namespace kx::automation {
namespace {

struct ErrorRow {
  std::int32_t number;
  std::u16string_view text;
};

// The run-time errors of the system, sorted by number. The script engines
// take their run-time texts from here, so an error an object raises reads
// the same as one the engine raises itself.
constexpr std::array kRunTimeTexts{
    ErrorRow{5, u"Invalid procedure call or argument"},
    ErrorRow{6, u"Overflow"},
    ErrorRow{7, u"Out of memory"},
    ErrorRow{9, u"Subscript out of range"},
    ErrorRow{10, u"This array is fixed or temporarily locked"},
    ErrorRow{11, u"Division by zero"},
    ErrorRow{13, u"Type mismatch"},
    ErrorRow{14, u"Out of string space"},
    ErrorRow{17, u"Can't perform requested operation"},
    ErrorRow{28, u"Out of stack space"},
    ErrorRow{35, u"Sub or Function not defined"},
    ErrorRow{48, u"Error in loading DLL"},
    ErrorRow{51, u"Internal error"},
    ErrorRow{52, u"Bad file name or number"},
    ErrorRow{53, u"File not found"},
    ErrorRow{54, u"Bad file mode"},
    ErrorRow{55, u"File already open"},
    ErrorRow{57, u"Device I/O error"},
    ErrorRow{58, u"File already exists"},
    ErrorRow{61, u"Disk full"},
    ErrorRow{62, u"Input past end of file"},
    ErrorRow{67, u"Too many files"},
    ErrorRow{68, u"Device unavailable"},
    ErrorRow{70, u"Permission denied"},
    ErrorRow{71, u"Disk not ready"},
    ErrorRow{74, u"Can't rename with different drive"},
    ErrorRow{75, u"Path/File access error"},
    ErrorRow{76, u"Path not found"},
    ErrorRow{91, u"Object variable not set"},
    ErrorRow{92, u"For loop not initialized"},
    ErrorRow{94, u"Invalid use of Null"},
    ErrorRow{322, u"Can't create necessary temporary file"},
    ErrorRow{424, u"Object required"},
    ErrorRow{429, u"ActiveX component can't create object"},
    ErrorRow{430, u"Class doesn't support Automation"},
    ErrorRow{432, u"File name or class name not found during Automation operation"},
    ErrorRow{438, u"Object doesn't support this property or method"},
    ErrorRow{440, u"Automation error"},
    ErrorRow{445, u"Object doesn't support this action"},
    ErrorRow{446, u"Object doesn't support named arguments"},
    ErrorRow{447, u"Object doesn't support current locale setting"},
    ErrorRow{448, u"Named argument not found"},
    ErrorRow{449, u"Argument not optional"},
    ErrorRow{450, u"Wrong number of arguments or invalid property assignment"},
    ErrorRow{451, u"Object not a collection"},
    ErrorRow{453, u"Specified DLL function not found"},
    ErrorRow{457, u"This key is already associated with an element of this collection"},
    ErrorRow{458, u"Variable uses an Automation type not supported in VBScript"},
    ErrorRow{462, u"The remote server machine does not exist or is unavailable"},
    ErrorRow{481, u"Invalid picture"},
    ErrorRow{500, u"Variable is undefined"},
    ErrorRow{501, u"Illegal assignment"},
    ErrorRow{502, u"Object not safe for scripting"},
    ErrorRow{503, u"Object not safe for initializing"},
    ErrorRow{504, u"Object not safe for creating"},
    ErrorRow{505, u"Invalid or unqualified reference"},
    ErrorRow{506, u"Class not defined"},
    ErrorRow{507, u"An exception occurred"},
    ErrorRow{32811, u"Element not found"},
};

}  // namespace

std::u16string_view ErrorText(std::int32_t number) {
  auto it = std::lower_bound(kRunTimeTexts.begin(), kRunTimeTexts.end(), number,
                             [](const ErrorRow& row, std::int32_t n) { return row.number < n; });
  if (it != kRunTimeTexts.end() && it->number == number) return it->text;
  return {};
}

HRESULT ErrorResult(std::int32_t number) {
  return static_cast<HRESULT>(0x800A0000u | (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

void Fail(std::int32_t number) { throw AutomationError{number}; }

HRESULT ReportError(std::int32_t number, EXCEPINFO* info) {
  if (info) {
    ClearExcepInfo(*info);
    info->scode = ErrorResult(number);
    info->bstrDescription = SysAllocString(ErrorText(number));
    info->bstrSource = SysAllocString(Utf8ToWide(msg::kRunTimeSource));
  }
  return DISP_E_EXCEPTION;
}

}  // namespace kx::automation
