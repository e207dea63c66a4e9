#include "platform/scriptcontrol/jscript_layer/source_text.h"

// The engine's hook that eval's source goes through (jscript_engine.cpp):
// replaces the string at index 0 or throws.
extern "C" void kx_duk_eval_source(duk_context* ctx);

namespace kx::jscript {

duk_ret_t PreprocessSource(duk_context* ctx) {
  duk_to_string(ctx, 0);
  kx_duk_eval_source(ctx);
  duk_dup(ctx, 0);
  return 1;
}

}  // namespace kx::jscript
