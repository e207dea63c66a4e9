#include "platform/scriptcontrol/jscript_layer/jscript_layer.h"

#include <iterator>
#include <string>

#include "platform/scriptcontrol/jscript_layer/layer_scripts.h"
#include "platform/scriptcontrol/jscript_layer/native_helpers.h"

namespace kx::jscript {

namespace {

// The built-in globals a layer file calls at run time, handed to it as
// parameters of the same names: a script that assigns `String = null` or
// `Math = {}` later must not break the built-ins that the layer stands in
// for (JScript's own do not depend on those globals either).
constexpr const char* kCapturedGlobals[] = {"String", "Number", "Math", "Object", "Array"};

// Compiles one layer file as a function of (native, layer, the captured
// globals) and calls it. The wrapper's opening stays on the file's first
// line, so a line in an error is the file's own.
void RunLayerScript(duk_context* ctx, const LayerScript& script, duk_idx_t native, duk_idx_t layer) {
  std::string text = "(function (native, layer";
  for (const char* name : kCapturedGlobals) text.append(", ").append(name);
  text.append(") {");
  text.append(script.source);
  text.append("\n})");
  duk_push_lstring(ctx, script.fileName.data(), script.fileName.size());
  duk_compile_lstring_filename(ctx, DUK_COMPILE_EVAL, text.data(), text.size());
  duk_call(ctx, 0);  // the eval gives the function
  duk_dup(ctx, native);
  duk_dup(ctx, layer);
  for (const char* name : kCapturedGlobals) duk_get_global_string(ctx, name);
  duk_call(ctx, 2 + static_cast<duk_idx_t>(std::size(kCapturedGlobals)));
  duk_pop(ctx);
}

}  // namespace

void InstallLayer(duk_context* ctx) {
  const duk_idx_t native = duk_get_top(ctx);
  PushNativeHelpers(ctx);
  const duk_idx_t layer = duk_push_object(ctx);
  for (const LayerScript& script : LayerScripts()) RunLayerScript(ctx, script, native, layer);
  duk_pop_2(ctx);
}

}  // namespace kx::jscript
