// Where in the user's code the engine stands, seen past the layer: an
// error raised inside a layer function (a built-in to the script) belongs
// to the line of the user's code that called it.
#pragma once

#include <string_view>

#include "duktape.h"

namespace kx::jscript {

// Whether `fileName` names one of the layer's script files ("<name>.js").
bool IsLayerFile(std::string_view fileName);

// The line of the nearest activation at `level` (as in
// duk_inspect_callstack_entry) or further out that is neither native nor
// a layer function; 0 when there is none.
duk_int_t NearestUserLine(duk_context* ctx, duk_int_t level);

// Whether the Error at `idx` was made inside a layer function.
bool MadeInTheLayer(duk_context* ctx, duk_idx_t idx);

}  // namespace kx::jscript
