/*
 * Replaces the engine's global error constructors with native ones that all run ConstructError and
 * tell their class by a magic number, an index into kErrorClasses. InstallErrorClasses has to run
 * first: it saves the engine's prototypes in the global stash and ties each new constructor to its
 * own. After that, ConstructError finds its prototype through PushErrorPrototype and fills the new
 * object through SetErrorFields.
 */
#include "platform/scriptcontrol/jscript_layer/errors.h"

#include <array>

namespace kx::jscript {

namespace {

// In the global stash: the prototypes of the classes below, by name.
#define KX_ERROR_PROTOTYPES_KEY DUK_HIDDEN_SYMBOL("errorPrototypes")

// The classes in the order of their constructors' magic numbers.
constexpr std::array<const char*, 7> kErrorClasses{
    "Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};

// new Error(number, description), new Error(description), Error(...):
// JScript's arguments. A number first is the error's number; otherwise
// the number is 0 and the first argument the description.
duk_ret_t ConstructError(duk_context* ctx) {
  // The constructors take DUK_VARARGS, so the top is the real argument count. Only a primitive
  // number counts as the error's number: Error(5, "x") gives 5 and "x", Error(7) gives 7 and "",
  // and Error("5") gives 0 and "5".
  const duk_idx_t count = duk_get_top(ctx);
  const bool numbered = count >= 1 && duk_is_number(ctx, 0);
  const double number = numbered ? duk_get_number(ctx, 0) : 0;
  const duk_idx_t textIdx = numbered ? 1 : 0;
  if (count > textIdx && !duk_is_undefined(ctx, textIdx)) {
    duk_dup(ctx, textIdx);
    duk_to_string(ctx, -1);
  } else {
    duk_push_string(ctx, "");
  }
  const duk_idx_t text = duk_get_top_index(ctx);
  // No C file name: the error carries the script's line.
  duk_push_error_object_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", duk_get_string(ctx, text));
  const std::size_t index = static_cast<std::size_t>(duk_get_current_magic(ctx));
  // If no prototype is found, the object keeps the one that DUK_ERR_ERROR gave it.
  if (index < kErrorClasses.size() && PushErrorPrototype(ctx, kErrorClasses[index])) duk_set_prototype(ctx, -2);
  SetErrorFields(ctx, -1, number, text);
  // Under `new`, a returned object replaces the default instance, so calls with and without `new`
  // give the same kind of error.
  return 1;
}

// Defines the value at the top as property `name` of the object at the
// absolute index `target`, and pops it.
void DefineValue(duk_context* ctx, duk_idx_t target, const char* name, duk_uint_t flags) {
  // duk_def_prop expects the key below the value, so the name is pushed and moved under it. The
  // push would shift a relative `target`, which is why it must be absolute.
  duk_push_string(ctx, name);
  duk_insert(ctx, -2);
  duk_def_prop(ctx, target, DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_FORCE | flags);
}

// The CLEAR flags are spelled out because duk_def_prop leaves an attribute that is not mentioned
// as it was on an existing property.
constexpr duk_uint_t kHidden = DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE;
constexpr duk_uint_t kShown = DUK_DEFPROP_SET_WRITABLE | DUK_DEFPROP_SET_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE;
constexpr duk_uint_t kFixed = DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_CLEAR_CONFIGURABLE;

}  // namespace

void SetErrorFields(duk_context* ctx, duk_idx_t idx, double number, duk_idx_t text) {
  // Both indices are made absolute before the first push, which would otherwise make a negative
  // one point elsewhere.
  idx = duk_normalize_index(ctx, idx);
  text = duk_normalize_index(ctx, text);
  duk_push_number(ctx, number);
  DefineValue(ctx, idx, "number", kHidden);
  duk_dup(ctx, text);
  DefineValue(ctx, idx, "description", kHidden);
  duk_dup(ctx, text);
  DefineValue(ctx, idx, "message", kShown);
}

bool PushErrorPrototype(duk_context* ctx, std::string_view name) {
  duk_push_global_stash(ctx);
  if (!duk_get_prop_literal(ctx, -1, KX_ERROR_PROTOTYPES_KEY)) {
    // A failed lookup still pushes undefined, so the stash and that value both go.
    duk_pop_2(ctx);
    return false;
  }
  duk_push_lstring(ctx, name.data(), name.size());
  const bool found = duk_get_prop(ctx, -2) && duk_is_object(ctx, -1);
  if (!found) {
    duk_pop_3(ctx);
    return false;
  }
  // Drops the table, then the stash, from under the prototype, so the caller sees one new value.
  duk_remove(ctx, -2);
  duk_remove(ctx, -2);
  return true;
}

duk_ret_t InstallErrorClasses(duk_context* ctx) {
  duk_push_global_object(ctx);
  const duk_idx_t global = duk_get_top_index(ctx);
  // A bare object inherits nothing, so a name such as "toString" is not mistaken for an error
  // class.
  const duk_idx_t prototypes = duk_push_bare_object(ctx);
  // The prototypes must be collected before the second loop overwrites the globals they are read
  // from.
  for (std::size_t i = 0; i < kErrorClasses.size(); ++i) {
    duk_get_prop_string(ctx, global, kErrorClasses[i]);
    duk_get_prop_string(ctx, -1, "prototype");
    duk_remove(ctx, -2);
    duk_put_prop_string(ctx, prototypes, kErrorClasses[i]);
  }
  duk_push_global_stash(ctx);
  duk_dup(ctx, prototypes);
  duk_put_prop_literal(ctx, -2, KX_ERROR_PROTOTYPES_KEY);
  duk_pop(ctx);
  for (std::size_t i = 0; i < kErrorClasses.size(); ++i) {
    const duk_idx_t constructor = duk_push_c_function(ctx, ConstructError, DUK_VARARGS);
    duk_set_magic(ctx, constructor, static_cast<duk_int_t>(i));
    duk_push_int(ctx, 1);
    DefineValue(ctx, constructor, "length", DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                                                DUK_DEFPROP_SET_CONFIGURABLE);
    duk_push_string(ctx, kErrorClasses[i]);
    DefineValue(ctx, constructor, "name", DUK_DEFPROP_CLEAR_WRITABLE | DUK_DEFPROP_CLEAR_ENUMERABLE |
                                              DUK_DEFPROP_SET_CONFIGURABLE);
    duk_get_prop_string(ctx, prototypes, kErrorClasses[i]);
    const duk_idx_t proto = duk_get_top_index(ctx);
    duk_dup(ctx, constructor);
    DefineValue(ctx, proto, "constructor", kHidden);
    // Consumes the prototype left on top; the constructor stays for the global definition below.
    DefineValue(ctx, constructor, "prototype", kFixed);
    duk_dup(ctx, constructor);
    DefineValue(ctx, global, kErrorClasses[i], kHidden);
    duk_pop(ctx);
  }
  duk_pop_2(ctx);
  return 0;
}

}  // namespace kx::jscript
