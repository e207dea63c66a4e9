#include "platform/scriptcontrol/jscript_layer/caller_line.h"

namespace kx::jscript {

namespace {

// Whether the value at the top has a "fileName" of a layer file.
bool FileNameIsLayer(duk_context* ctx) {
  duk_get_prop_string(ctx, -1, "fileName");
  duk_size_t length = 0;
  const char* fileName = duk_get_lstring(ctx, -1, &length);
  const bool layer = fileName != nullptr && IsLayerFile(std::string_view(fileName, length));
  duk_pop(ctx);
  return layer;
}

// The line of the call stack entry at the top, or 0 when it is native or
// a layer function.
duk_int_t UserLineOfEntry(duk_context* ctx) {
  duk_get_prop_string(ctx, -1, "function");
  const bool user = !FileNameIsLayer(ctx);
  duk_pop(ctx);
  if (!user) return 0;
  duk_get_prop_string(ctx, -1, "lineNumber");
  const duk_int_t line = duk_get_int_default(ctx, -1, 0);
  duk_pop(ctx);
  return line;
}

}  // namespace

bool IsLayerFile(std::string_view fileName) {
  return fileName.size() >= 3 && fileName.substr(fileName.size() - 3) == ".js";
}

duk_int_t NearestUserLine(duk_context* ctx, duk_int_t level) {
  duk_int_t line = 0;
  for (; line == 0; --level) {
    duk_inspect_callstack_entry(ctx, level);
    if (duk_is_undefined(ctx, -1)) {
      duk_pop(ctx);
      break;
    }
    line = UserLineOfEntry(ctx);
    duk_pop(ctx);
  }
  return line;
}

bool MadeInTheLayer(duk_context* ctx, duk_idx_t idx) {
  duk_dup(ctx, idx);
  const bool layer = FileNameIsLayer(ctx);
  duk_pop(ctx);
  return layer;
}

}  // namespace kx::jscript
