// Native helpers about the engine itself.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// collectGarbage(): runs a full collection now (CollectGarbage()).
duk_ret_t CollectGarbage(duk_context* ctx);

}  // namespace kx::jscript
