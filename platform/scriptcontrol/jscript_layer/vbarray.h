// Native helpers of VBArray, the script's view of a Variant array that a
// host object returned (vbarray.js). The array value itself is made in
// duk_values.cpp; a VBArray object holds one.
//
// Each helper takes the array as `this`: the array value itself or a
// VBArray object made from one; anything else raises JScript's 5013
// "VBArray expected". Dimension numbers count from 1, as JScript's do.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// vbArrayValue(value): the Variant array value itself (VBArray(x) called
// as a function).
duk_ret_t VbArrayValue(duk_context* ctx);
// vbArrayBind(object, value): makes `object` a VBArray of the value.
duk_ret_t VbArrayBind(duk_context* ctx);
// vbArrayPrototype(object): the prototype of every array value made from now on.
duk_ret_t VbArrayPrototype(duk_context* ctx);
duk_ret_t VbArrayDimensions(duk_context* ctx);
// lbound([dim]) and ubound([dim]); dimension 1 when none is given.
duk_ret_t VbArrayLBound(duk_context* ctx);
duk_ret_t VbArrayUBound(duk_context* ctx);
// getItem(i1, i2, ...): one index per dimension.
duk_ret_t VbArrayGetItem(duk_context* ctx);
// toArray(): a script Array of every element in storage order (the first
// index running fastest).
duk_ret_t VbArrayToArray(duk_context* ctx);

}  // namespace kx::jscript
