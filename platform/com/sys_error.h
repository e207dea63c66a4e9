// The system's message for a result code, as automation errors show it.
#pragma once

#include <string>

#include "platform/com/types.h"

namespace kx {

// The text for `code`, or "Unknown error 0x%08X" for codes without one.
std::string SysErrorMessage(HRESULT code);

}  // namespace kx
