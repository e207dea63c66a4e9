// What the native method guards share (array_methods, date_methods): a
// function that wraps a built-in method and keeps the method and a
// handler of its own as hidden properties.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// Pushes a new function running `call` that holds the method at index 0
// and the handler at index 1 of the current call.
void PushMethodGuard(duk_context* ctx, duk_c_function call);

// Inside a guard: pushes the method it wraps, or its handler.
void PushGuardedMethod(duk_context* ctx);
void PushGuardHandler(duk_context* ctx);

}  // namespace kx::jscript
