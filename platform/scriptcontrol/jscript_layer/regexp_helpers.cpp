#include "platform/scriptcontrol/jscript_layer/regexp_helpers.h"

namespace kx::jscript {

namespace {

// Duktape's own keys on a RegExp object: the compiled pattern (flags in
// its first byte) and the text its source getter answers.
constexpr const char kBytecodeKey[] = "\x82" "Bytecode";
constexpr const char kSourceKey[] = "\x82" "Source";

// Only RegExp objects hold a compiled pattern as an own property (a
// script cannot spell Duktape's keys).
void RequireRegExp(duk_context* ctx, duk_idx_t index) {
  duk_require_object(ctx, index);
  duk_push_string(ctx, kBytecodeKey);
  duk_get_prop_desc(ctx, index, 0);
  const bool isRegExp = duk_is_object(ctx, -1);
  duk_pop(ctx);
  if (!isRegExp) (void)duk_type_error(ctx, "not a regular expression");
}

// Replaces a key Duktape made non-writable and non-configurable.
void ForceProperty(duk_context* ctx, duk_idx_t target, const char* key) {
  duk_push_string(ctx, key);
  duk_insert(ctx, -2);
  duk_def_prop(ctx, target, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE);
}

}  // namespace

duk_ret_t SetRegExpSource(duk_context* ctx) {
  RequireRegExp(ctx, 0);
  duk_to_string(ctx, 1);
  duk_dup(ctx, 1);
  ForceProperty(ctx, 0, kSourceKey);
  return 0;
}

duk_ret_t AdoptRegExp(duk_context* ctx) {
  RequireRegExp(ctx, 0);
  RequireRegExp(ctx, 1);
  duk_get_prop_string(ctx, 1, kBytecodeKey);
  ForceProperty(ctx, 0, kBytecodeKey);
  duk_get_prop_string(ctx, 1, kSourceKey);
  ForceProperty(ctx, 0, kSourceKey);
  return 0;
}

}  // namespace kx::jscript
