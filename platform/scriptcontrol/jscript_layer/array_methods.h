// The guard that keeps the array methods off host objects, in C++ so that
// push and its kin cost little more than the built-ins.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// native.guardArrayMethod(method, onHostObject): a function that calls
// `method` with the same `this` and arguments, unless `this` is a host
// object: then `onHostObject(this)` runs instead (it raises JScript's
// "JScript object expected").
duk_ret_t NativeGuardArrayMethod(duk_context* ctx);

}  // namespace kx::jscript
