/*
 * Maps common COM and Automation result codes to fixed English texts through a constant table. The
 * views it returns point at string literals, so they stay valid for the whole run and callers need
 * not copy them.
 */
#include "platform/scriptcontrol/script_messages.h"

#include <array>
#include <utility>

namespace kx::scriptcontrol::msg {

namespace {

// The result codes that objects and the control report, worded as the
// platform's message table words them.
constexpr std::array<std::pair<HRESULT, std::string_view>, 20> kHResultTexts{{
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
}};

}  // namespace

std::string_view HResultText(HRESULT code) {
  // The whole code must match, not just its low word: the control's own 0x800A017C has no row and
  // yields an empty text.
  for (const auto& [known, text] : kHResultTexts)
    if (known == code) return text;
  // A caller that needs a message for any code must supply its own when this is empty.
  return {};
}

}  // namespace kx::scriptcontrol::msg
