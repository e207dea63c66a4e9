// String methods written in C++, installed as the methods themselves: they
// run often in users' loops, and native code is much faster than a
// script function there.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// String.prototype.substr(start, length): a negative start counts as 0.
duk_ret_t NativeStringSubstr(duk_context* ctx);
// String.prototype.slice(start, end), where `this` null or undefined is
// the text "null" or "undefined".
duk_ret_t NativeStringSlice(duk_context* ctx);

}  // namespace kx::jscript
