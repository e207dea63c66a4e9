// VBScriptEngine: the VBScript language of the script control, on our own
// interpreter (this folder). Added objects are global names, added code
// runs at once as global code.
#pragma once

#include <memory>

#include "platform/scriptcontrol/script_engine.h"

namespace kx {

std::unique_ptr<ScriptEngine> CreateVBScriptEngine();

}  // namespace kx
