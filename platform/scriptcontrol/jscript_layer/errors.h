// JScript's error classes: constructors that take (number, description)
// as well as (description), every error with its `number` and
// `description`. (RegExpError is the regular expressions' own, 40_regexp.js.)
#pragma once

#include <string_view>

#include "duktape.h"

namespace kx::jscript {

// installErrorClasses(): replaces the global error constructors (Error,
// EvalError, RangeError, ReferenceError, SyntaxError, TypeError, URIError)
// with JScript's. The prototypes stay the engine's,
// so errors the engine raises are instances of the new constructors too.
duk_ret_t InstallErrorClasses(duk_context* ctx);

// Pushes the prototype of the error class `name` as installed (a script
// may have replaced the global since); false, with nothing pushed, for a
// name that is no error class or before the classes are installed.
bool PushErrorPrototype(duk_context* ctx, std::string_view name);

// Gives the error at `idx` JScript's own properties: `number` (an
// HRESULT, signed), `description`, and `message` the same text.
void SetErrorFields(duk_context* ctx, duk_idx_t idx, double number, duk_idx_t text);

}  // namespace kx::jscript
