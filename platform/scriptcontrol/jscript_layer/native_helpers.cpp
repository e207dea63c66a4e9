#include "platform/scriptcontrol/jscript_layer/native_helpers.h"

#include "platform/scriptcontrol/jscript_layer/engine_info.h"
#include "platform/scriptcontrol/jscript_layer/errors.h"

namespace kx::jscript {

namespace {

struct NativeHelper {
  const char* name;
  duk_c_function function;
  duk_idx_t argumentCount;  // DUK_VARARGS for any number
};

constexpr NativeHelper kNativeHelpers[] = {
    {"collectGarbage", CollectGarbage, 0},
    {"engineVersion", EngineVersion, 0},
    {"installErrorClasses", InstallErrorClasses, 0},
};

}  // namespace

void PushNativeHelpers(duk_context* ctx) {
  duk_push_bare_object(ctx);
  for (const NativeHelper& helper : kNativeHelpers) {
    duk_push_c_function(ctx, helper.function, helper.argumentCount);
    duk_put_prop_string(ctx, -2, helper.name);
  }
}

}  // namespace kx::jscript
