#include "platform/scriptcontrol/jscript_layer/array_methods.h"

#include "platform/scriptcontrol/duk_dispatch.h"

namespace kx::jscript {

namespace {

#define KX_GUARD_METHOD DUK_HIDDEN_SYMBOL("method")
#define KX_GUARD_ON_HOST DUK_HIDDEN_SYMBOL("onHostObject")

// Pushes the hidden property `key` of the function being called.
void PushOwn(duk_context* ctx, const char* key) {
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, key);
  duk_remove(ctx, -2);
}

duk_ret_t CallUnlessHost(duk_context* ctx) {
  const duk_idx_t argc = duk_get_top(ctx);
  duk_push_this(ctx);
  if (GetDispatch(ctx, -1) != nullptr) {
    PushOwn(ctx, KX_GUARD_ON_HOST);
    duk_dup(ctx, -2);
    duk_call(ctx, 1);  // raises
    return 0;
  }
  PushOwn(ctx, KX_GUARD_METHOD);
  duk_swap_top(ctx, -2);  // [args method this]
  for (duk_idx_t i = 0; i < argc; ++i) duk_dup(ctx, i);
  duk_call_method(ctx, argc);
  return 1;
}

}  // namespace

duk_ret_t NativeGuardArrayMethod(duk_context* ctx) {
  duk_push_c_function(ctx, CallUnlessHost, DUK_VARARGS);
  duk_dup(ctx, 0);
  duk_put_prop_string(ctx, -2, KX_GUARD_METHOD);
  duk_dup(ctx, 1);
  duk_put_prop_string(ctx, -2, KX_GUARD_ON_HOST);
  return 1;
}

}  // namespace kx::jscript
