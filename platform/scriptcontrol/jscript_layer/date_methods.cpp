/*
 * Runs the built-in method in a protected call and turns to the failure handler only after a
 * throw.
 */
#include "platform/scriptcontrol/jscript_layer/date_methods.h"

#include "platform/scriptcontrol/jscript_layer/method_guard.h"

namespace kx::jscript {

namespace {

duk_ret_t CallGuarded(duk_context* ctx) {
  const duk_idx_t argc = duk_get_top(ctx);
  PushGuardedMethod(ctx);
  duk_push_this(ctx);
  for (duk_idx_t i = 0; i < argc; ++i) duk_dup(ctx, i);
  if (duk_pcall_method(ctx, argc) == DUK_EXEC_SUCCESS) return 1;
  PushGuardHandler(ctx);
  duk_push_this(ctx);
  duk_call(ctx, 1);  // raises for a `this` that is no date
  // Drops the handler's result, which leaves the method's own error on top to be thrown.
  duk_pop(ctx);
  return duk_throw(ctx);
}

}  // namespace

duk_ret_t NativeGuardDateMethod(duk_context* ctx) {
  PushMethodGuard(ctx, CallGuarded);
  return 1;
}

}  // namespace kx::jscript
