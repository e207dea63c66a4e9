/*
 * Builds wrapper functions that carry a built-in method and a handler as hidden properties.
 * PushMethodGuard stores the two; the C function it was given reads them back while running, since
 * both getters look at the function currently being called.
 */
#include "platform/scriptcontrol/jscript_layer/method_guard.h"

namespace kx::jscript {

namespace {

#define KX_GUARD_METHOD DUK_HIDDEN_SYMBOL("method")
#define KX_GUARD_HANDLER DUK_HIDDEN_SYMBOL("handler")

// Pushes the hidden property `key` of the function being called.
void PushOwn(duk_context* ctx, const char* key) {
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, key);
  duk_remove(ctx, -2);
}

}  // namespace

void PushMethodGuard(duk_context* ctx, duk_c_function call) {
  duk_push_c_function(ctx, call, DUK_VARARGS);
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, KX_GUARD_METHOD);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, KX_GUARD_HANDLER);
}

void PushGuardedMethod(duk_context* ctx) { PushOwn(ctx, KX_GUARD_METHOD); }

void PushGuardHandler(duk_context* ctx) { PushOwn(ctx, KX_GUARD_HANDLER); }

}  // namespace kx::jscript
