// The guard around the built-in Date methods, in C++ so that a date
// method costs little more than the built-in itself.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// native.guardDateMethod(method, onFailure): a function that calls
// `method` with the same `this` and arguments; when the method throws,
// `onFailure(this)` runs first (it raises JScript's error for a `this`
// that is no date), then the method's error goes on.
duk_ret_t NativeGuardDateMethod(duk_context* ctx);

}  // namespace kx::jscript
