#include "platform/automation/automation_error.h"

#include <array>
#include <utility>

#include "platform/text/bstr.h"

namespace kx::automation {
namespace {

// The source the errors name, as the script engines show it for run-time errors.
constexpr std::u16string_view kSource = u"VBScript runtime error";

constexpr std::array<std::pair<std::int32_t, std::u16string_view>, 13> kTexts{{
    {err::kInvalidCall, u"Invalid procedure call or argument"},
    {err::kOutOfMemory, u"Out of memory"},
    {err::kTypeMismatch, u"Type mismatch"},
    {err::kFileNotFound, u"File not found"},
    {err::kBadFileMode, u"Bad file mode"},
    {err::kFileExists, u"File already exists"},
    {err::kPastEndOfFile, u"Input past end of file"},
    {err::kPermissionDenied, u"Permission denied"},
    {err::kPathNotFound, u"Path not found"},
    {err::kCantCreate, u"ActiveX component can't create object"},
    {err::kArgNotOptional, u"Argument not optional"},
    {err::kKeyExists, u"This key is already associated with an element of this collection"},
    {err::kElementNotFound, u"Element not found"},
}};

}  // namespace

std::u16string_view ErrorText(std::int32_t number) {
  for (const auto& [n, text] : kTexts)
    if (n == number) return text;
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
    info->bstrSource = SysAllocString(kSource);
  }
  return DISP_E_EXCEPTION;
}

}  // namespace kx::automation
