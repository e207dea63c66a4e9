// Automation classes by programmatic identifier ("Word.Application"): what
// CreateOleObject can make. The registry is process-wide and starts with the
// standard classes (standard_classes.h: Scripting.Dictionary, ...); a
// component that offers a further class registers a factory for it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx {

// Makes one new object; a failure result is reported as the server's error.
using OleClassFactory = std::function<HRESULT(ComPtr<IDispatch>& object)>;

// Registers (or replaces) the class under `progId`; identifiers compare
// without regard to ASCII case.
void RegisterOleClass(std::string_view progId, OleClassFactory factory);
void UnregisterOleClass(std::string_view progId);

// A new object of the class registered under `progId`. An unknown
// identifier raises EOleSysError with the system's text for
// CO_E_CLASSSTRING ("Invalid class string"); a failing factory raises
// EOleSysError with the text of its result code.
ComPtr<IDispatch> CreateOleObject(std::string_view progId);

}  // namespace kx
