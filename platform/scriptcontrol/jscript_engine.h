// JScriptEngine: the JScript language of the script control, on Duktape.
// One engine is one heap; added objects are global properties, added code
// runs at once in the global scope.
#pragma once

#include <memory>

#include "platform/scriptcontrol/script_engine.h"

namespace kx {

std::unique_ptr<ScriptEngine> CreateJScriptEngine();

}  // namespace kx
