// Native helpers of the regular-expression layer (40_regexp.js): they
// change what Duktape keeps inside a RegExp object, which script cannot.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// setRegExpSource(re, text): re's source (and toString) becomes text, the
// pattern as the script wrote it.
duk_ret_t SetRegExpSource(duk_context* ctx);

// adoptRegExp(target, fresh): target takes fresh's compiled pattern, flags
// and source (RegExp.prototype.compile).
duk_ret_t AdoptRegExp(duk_context* ctx);

}  // namespace kx::jscript
