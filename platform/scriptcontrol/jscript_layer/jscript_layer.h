// The JScript layer over Duktape, in one place: native helpers and the
// layer's script files (this folder's *.js) that a new heap runs before any
// user code. Each script file is a function body called with two objects:
//
//   native  the helpers written in C++ (native_helpers.cpp), seen only by
//           the layer
//   layer   shared among the layer's files: what one file defines for the
//           next (files run in the order of their names)
//
// What the layer adds to the global object is not enumerable, so the
// control's list of script procedures never shows it.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// Installs the layer on a new heap. Runs inside a protected call; an error
// in the layer is thrown as a script error naming its file.
void InstallLayer(duk_context* ctx);

}  // namespace kx::jscript
