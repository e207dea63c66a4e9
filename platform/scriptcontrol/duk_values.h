// Values between Variants and the JScript engine.
//
//   Variant                          script value
//   Empty                            undefined
//   Null                             null
//   Boolean                          boolean
//   integers, Single, Double         number (Int64 beyond 2^53 rounds)
//   Currency                         number (the amount, 1.5 for 15000)
//   Date                             Date, from the date's local time; it
//                                    goes back as the same date Variant
//                                    while the script leaves it unchanged
//   OleStr, String                   string
//   Dispatch                         host object (null for a nil one)
//   Unknown                          host object when it has IDispatch, else null
//   Error                            number (its code); "missing" is undefined
//   array                            a Variant array: an opaque object
//                                    that goes back as the same array and
//                                    that VBArray reads (see below)
//
// and back: undefined Empty, null Null, boolean Boolean, a number that is
// integral and fits 32 bits Integer, other numbers Double, string OleStr,
// a host object Dispatch (the object itself), a Variant array the array;
// every other object, script arrays and functions included, becomes the
// OleStr of its string form.
#pragma once

#include "duktape.h"
#include "platform/variant/variant.h"

namespace kx {

// Prepares the heap for the conversions; once, before any user code runs.
void InstallValueSupport(duk_context* ctx);
// Pushes `value`. Raises nothing but the engine's out-of-memory error.
void PushVariant(duk_context* ctx, const Variant& value);
// The value at `idx`; runs no script code that could raise (a failing
// toString() gives the text of its error).
Variant ToVariant(duk_context* ctx, duk_idx_t idx);
// The value at `idx` as an argument of a host call: as ToVariant, but an
// object's string form is taken by the script's own rules, so a toString()
// that throws (or runs into the timeout) fails the conversion. False then,
// with the thrown value pushed on the stack, for the caller to throw.
bool ToArgumentVariant(duk_context* ctx, duk_idx_t idx, Variant& out);

}  // namespace kx

namespace kx {

// The array held by the Variant array value at `idx` (borrowed, alive as
// long as the value), or null when it is none.
const Variant* GetVariantArray(duk_context* ctx, duk_idx_t idx);
// Makes the object at `idx` the prototype of every Variant array value
// made from now on (the layer's VBArray.prototype, so that
// `hostArray.toArray()` works as JScript allows it).
void SetVariantArrayPrototype(duk_context* ctx, duk_idx_t idx);

}  // namespace kx
