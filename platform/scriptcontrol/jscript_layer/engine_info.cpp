/*
 * Gives scripts a native way to force a garbage collection and to read the engine's version
 * numbers as a new array.
 */
#include "platform/scriptcontrol/jscript_layer/engine_info.h"

#include <initializer_list>

namespace kx::jscript {

duk_ret_t CollectGarbage(duk_context* ctx) {
  duk_gc(ctx, 0);
  return 0;
}

duk_ret_t EngineVersion(duk_context* ctx) {
  duk_push_array(ctx);
  duk_uarridx_t i = 0;
  for (int part : {kEngineMajorVersion, kEngineMinorVersion, kEngineBuildVersion}) {
    duk_push_int(ctx, part);
    duk_put_prop_index(ctx, -2, i++);
  }
  return 1;
}

}  // namespace kx::jscript
