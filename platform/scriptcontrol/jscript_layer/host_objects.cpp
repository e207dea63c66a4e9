/*
 * Implements the script function GetObject for its one working case, an empty path with a class
 * name, by creating a new object and handing it to Duktape. Every other combination of arguments
 * ends in a script error.
 */
#include "platform/scriptcontrol/jscript_layer/host_objects.h"

#include <cstdint>
#include <string>

#include "platform/automation/ole_registry.h"
#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_text.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

namespace kx::jscript {

namespace {

constexpr std::int32_t kCantCreateObject = 429;
constexpr std::int32_t kFileOrClassNotFound = 432;

}  // namespace

duk_ret_t GetObject(duk_context* ctx) {
  // An undefined path is not an empty one: it skips both the 432 branch and the creation, and so
  // ends in 429.
  const bool hasPath = !duk_is_undefined(ctx, 0);
  const bool emptyPath = hasPath && SafeWide(ctx, 0).empty();
  if (hasPath && !emptyPath) {
    PushScriptError(ctx, DUK_ERR_ERROR, JScriptHResult(kFileOrClassNotFound), scriptcontrol::msg::kClassNotFound);
    duk_throw_raw(ctx);
  }
  IDispatch* object = nullptr;
  if (emptyPath && !duk_is_undefined(ctx, 1)) {
    try {
      // Detach leaves the reference to this function, which gives it up with Release once the
      // script value exists.
      object = CreateOleObject(WideToAnsi(SafeWide(ctx, 1))).Detach();
    } catch (...) {
      object = nullptr;  // an unknown class or a failing server: 429 below
    }
  }
  if (!object) {
    PushScriptError(ctx, DUK_ERR_ERROR, JScriptHResult(kCantCreateObject), scriptcontrol::msg::kCantCreateObject);
    duk_throw_raw(ctx);
  }
  PushDispatch(ctx, object);  // takes its own reference
  object->Release();
  return 1;
}

}  // namespace kx::jscript
