// The errors a script catches, as JScript makes them: every error the
// engine raises gets JScript's `number` (the HRESULT, signed),
// `description` and message text, and its class where JScript's differs.
#pragma once

#include "duktape.h"

namespace kx {

// The engine's errCreate hook: called with each new error (arg 0) and
// answers it, completed. Errors that already carry a `number` (from the
// script's constructors or a host call) are left as they are. Keeps the
// engine's own message under a hidden key for the control's report
// (EngineMessage).
duk_ret_t CompleteCreatedError(duk_context* ctx);

// Pushes the message the engine gave the error at `idx` before it was
// worded as JScript's, or its `message` when it has none; may run getters.
void PushEngineMessage(duk_context* ctx, duk_idx_t idx);

// Notes the source that eval is about to compile, so that a syntax error
// in it can be worded from its text.
void NoteCompiledSource(duk_context* ctx, duk_idx_t source);

}  // namespace kx
