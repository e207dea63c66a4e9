// Native helpers about source text that the layer compiles for a script.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// preprocessSource(text): the text through the source pre-pass, with the
// engine's conditional-compilation state, as eval's text goes (a
// SyntaxError with JScript's number when the pre-pass refuses it). The
// Function constructor's texts take this way.
duk_ret_t PreprocessSource(duk_context* ctx);

}  // namespace kx::jscript
