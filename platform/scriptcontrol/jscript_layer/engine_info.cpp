#include "platform/scriptcontrol/jscript_layer/engine_info.h"

namespace kx::jscript {

duk_ret_t CollectGarbage(duk_context* ctx) {
  duk_gc(ctx, 0);
  return 0;
}

}  // namespace kx::jscript
