#include "platform/scriptcontrol/jscript_layer/date_methods.h"

namespace kx::jscript {

namespace {

#define KX_GUARD_METHOD DUK_HIDDEN_SYMBOL("method")
#define KX_GUARD_ON_FAILURE DUK_HIDDEN_SYMBOL("onFailure")

// Pushes the hidden property `key` of the function being called.
void PushOwn(duk_context* ctx, const char* key) {
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, key);
  duk_remove(ctx, -2);
}

duk_ret_t CallGuarded(duk_context* ctx) {
  const duk_idx_t argc = duk_get_top(ctx);
  PushOwn(ctx, KX_GUARD_METHOD);
  duk_push_this(ctx);
  for (duk_idx_t i = 0; i < argc; ++i) duk_dup(ctx, i);
  if (duk_pcall_method(ctx, argc) == DUK_EXEC_SUCCESS) return 1;
  PushOwn(ctx, KX_GUARD_ON_FAILURE);
  duk_push_this(ctx);
  duk_call(ctx, 1);  // raises for a `this` that is no date
  duk_pop(ctx);
  return duk_throw(ctx);
}

}  // namespace

duk_ret_t NativeGuardDateMethod(duk_context* ctx) {
  duk_push_c_function(ctx, CallGuarded, DUK_VARARGS);
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, KX_GUARD_METHOD);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, KX_GUARD_ON_FAILURE);
  return 1;
}

}  // namespace kx::jscript
