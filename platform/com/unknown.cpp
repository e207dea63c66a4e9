/*
 * Releases an EXCEPINFO's three strings, then overwrites the now dangling pointers with nulls.
 */
#include "platform/com/unknown.h"

namespace kx {

void ClearExcepInfo(EXCEPINFO& info) {
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  info = EXCEPINFO{};
}

}  // namespace kx
