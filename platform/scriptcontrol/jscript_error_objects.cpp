/*
 * Rewords a newly created engine error in place, before script code can catch it. The hook reads
 * the error's name and message plus the eval source last noted in the global stash, has
 * ViewEngineError map them, then writes the result back onto the same object. NoteCompiledSource
 * must therefore run before the compilation whose error is to be worded.
 */
#include "platform/scriptcontrol/jscript_error_objects.h"

#include <optional>
#include <string>

#include "platform/scriptcontrol/duk_text.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/jscript_layer/errors.h"
#include "platform/text/codepage.h"

namespace kx {

namespace {

#define KX_ENGINE_MESSAGE_KEY DUK_HIDDEN_SYMBOL("engineMessage")  // on an error
#define KX_COMPILED_SOURCE_KEY DUK_HIDDEN_SYMBOL("compiledSource")  // in the global stash

struct ErrorWording {
  double number = 0;
  std::string text;  // CESU-8
  std::string className;
};

// JScript's wording of an engine error; nullopt when it cannot be made.
std::optional<ErrorWording> Word(const std::string& name, const std::u16string& message, const std::u16string& source) {
  // For example, ReferenceError "identifier 'x' undefined" becomes number 5009, text "'x' is
  // undefined" and class TypeError.
  try {
    const EngineErrorView view = ViewEngineError(name, message, source);
    return ErrorWording{static_cast<double>(JScriptHResult(view.number)), WideToCesu8(view.description),
                        std::string(view.className)};
  } catch (...) {
    return std::nullopt;
  }
}

// Reads what the wording needs from the error at 0; false when it is no
// error to word (not an Error, or one with its own number already).
bool ReadCreated(duk_context* ctx, std::string& name, std::u16string& message, std::u16string& source) {
  // The lookup includes inherited properties, so a `number` on the prototype also leaves the error
  // unworded.
  if (!duk_is_error(ctx, 0) || duk_has_prop_literal(ctx, 0, "number")) return false;
  try {
    duk_get_prop_literal(ctx, 0, "name");
    name = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
    duk_get_prop_literal(ctx, 0, "message");
    message = duk_is_string(ctx, -1) ? GetWide(ctx, -1) : std::u16string();
    duk_push_global_stash(ctx);
    duk_get_prop_literal(ctx, -1, KX_COMPILED_SOURCE_KEY);
    source = duk_is_string(ctx, -1) ? GetWide(ctx, -1) : std::u16string();
    // Drops name, message, stash and source, leaving the error at index 0 as Complete expects.
    duk_pop_n(ctx, 4);
    return true;
  } catch (...) {
    return false;
  }
}

void Complete(duk_context* ctx, const ErrorWording& wording) {
  // The message must be saved before SetErrorFields puts the new text on the error.
  duk_get_prop_literal(ctx, 0, "message");
  duk_put_prop_literal(ctx, 0, KX_ENGINE_MESSAGE_KEY);
  if (!wording.className.empty() && jscript::PushErrorPrototype(ctx, wording.className)) duk_set_prototype(ctx, 0);
  duk_push_lstring(ctx, wording.text.data(), wording.text.size());
  jscript::SetErrorFields(ctx, 0, wording.number, -1);
  duk_pop(ctx);
}

}  // namespace

duk_ret_t CompleteCreatedError(duk_context* ctx) {
  // This scope frees the input strings before Complete works on the error.
  std::optional<ErrorWording> wording;
  {
    std::string name;
    std::u16string message;
    std::u16string source;
    if (ReadCreated(ctx, name, message, source)) wording = Word(name, message, source);
  }
  if (wording) Complete(ctx, *wording);
  duk_dup(ctx, 0);
  return 1;
}

void PushEngineMessage(duk_context* ctx, duk_idx_t idx) {
  // A relative index would point elsewhere once a value is pushed.
  idx = duk_normalize_index(ctx, idx);
  if (duk_get_prop_literal(ctx, idx, KX_ENGINE_MESSAGE_KEY) && duk_is_string(ctx, -1)) return;
  // A failed lookup still pushes undefined, so there is one value to drop in either case.
  duk_pop(ctx);
  duk_get_prop_literal(ctx, idx, "message");
}

void NoteCompiledSource(duk_context* ctx, duk_idx_t source) {
  source = duk_normalize_index(ctx, source);
  duk_push_global_stash(ctx);
  duk_dup(ctx, source);
  // One slot holds the source, so a later eval replaces the earlier one.
  duk_put_prop_literal(ctx, -2, KX_COMPILED_SOURCE_KEY);
  duk_pop(ctx);
}

}  // namespace kx
