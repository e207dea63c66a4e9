/*
 * Looks a result code up in a fixed table of English texts and formats the number itself when the
 * table has no entry.
 */
#include "platform/com/sys_error.h"

#include <cstdio>

namespace kx {

std::string SysErrorMessage(HRESULT code) {
  struct Entry {
    HRESULT code;
    const char* text;
  };
  static constexpr Entry kTable[] = {
      {S_OK, "The operation completed successfully"},
      {E_NOTIMPL, "Not implemented"},
      {E_NOINTERFACE, "No such interface supported"},
      {E_POINTER, "Invalid pointer"},
      {E_FAIL, "Unspecified error"},
      {E_UNEXPECTED, "Catastrophic failure"},
      {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation"},
      {E_INVALIDARG, "The parameter is incorrect"},
      {DISP_E_UNKNOWNINTERFACE, "Unknown interface"},
      {DISP_E_MEMBERNOTFOUND, "Member not found"},
      {DISP_E_PARAMNOTFOUND, "Parameter not found"},
      {DISP_E_TYPEMISMATCH, "Type mismatch"},
      {DISP_E_UNKNOWNNAME, "Unknown name"},
      {DISP_E_NONAMEDARGS, "No named arguments"},
      {DISP_E_BADVARTYPE, "Bad variable type"},
      {DISP_E_EXCEPTION, "Exception occurred"},
      {DISP_E_OVERFLOW, "Out of present range"},
      {DISP_E_BADINDEX, "Invalid index"},
      {DISP_E_UNKNOWNLCID, "Unknown language"},
      {DISP_E_ARRAYISLOCKED, "Memory is locked"},
      {DISP_E_BADPARAMCOUNT, "Invalid number of parameters"},
      {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional"},
      {DISP_E_DIVBYZERO, "Division by zero"},
      {CO_E_CLASSSTRING, "Invalid class string"},
  };
  // Entries match on the exact code, success codes included. S_FALSE and E_ABORT have no entry, so
  // they fall through to the numeric form: S_FALSE gives "Unknown error 0x00000001".
  for (const Entry& e : kTable) {
    if (e.code == code) return e.text;
  }
  char buf[40];
  // HRESULT is signed, so the cast supplies the unsigned argument that %X expects. The text has 24
  // characters plus the NUL, which fits the buffer.
  std::snprintf(buf, sizeof buf, "Unknown error 0x%08X", static_cast<unsigned>(code));
  return buf;
}

}  // namespace kx
