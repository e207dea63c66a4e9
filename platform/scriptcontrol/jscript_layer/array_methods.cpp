/*
 * Lets an array method run with its `this` and arguments unchanged, after a check that `this` is
 * no host object; a host object goes to the handler instead, whose error ends the call.
 */
#include "platform/scriptcontrol/jscript_layer/array_methods.h"

#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/jscript_layer/method_guard.h"

namespace kx::jscript {

namespace {

duk_ret_t CallUnlessHost(duk_context* ctx) {
  const duk_idx_t argc = duk_get_top(ctx);
  duk_push_this(ctx);
  if (GetDispatch(ctx, -1) != nullptr) {
    PushGuardHandler(ctx);
    duk_dup(ctx, -2);
    duk_call(ctx, 1);  // raises
    return 0;
  }
  PushGuardedMethod(ctx);
  // duk_call_method wants the function below `this` and the arguments above both.
  duk_swap_top(ctx, -2);  // [args method this]
  for (duk_idx_t i = 0; i < argc; ++i) duk_dup(ctx, i);
  duk_call_method(ctx, argc);
  return 1;
}

}  // namespace

duk_ret_t NativeGuardArrayMethod(duk_context* ctx) {
  PushMethodGuard(ctx, CallUnlessHost);
  return 1;
}

}  // namespace kx::jscript
