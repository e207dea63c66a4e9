// Native helpers about host objects in scripts (host_objects.js).
#pragma once

#include "duktape.h"

namespace kx::jscript {

// getObject(path, progId): GetObject. An empty path with a class name makes
// a new object of that class from the class registry, as `new
// ActiveXObject(progId)` does. There are no running objects to attach to
// and no documents that name their class: a missing path raises 429
// "Automation server can't create object", as an unknown class does, and
// any other path 432 "File name or class name not found during Automation
// operation".
duk_ret_t GetObject(duk_context* ctx);

}  // namespace kx::jscript
