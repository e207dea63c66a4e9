// The layer's helpers written in C++, handed to its script files as the
// object `native`. One row per helper in native_helpers.cpp; a helper's
// code lives in the file of the subject it serves.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// Pushes a new object holding every native helper.
void PushNativeHelpers(duk_context* ctx);

}  // namespace kx::jscript
