// Native helpers of Enumerator (enumerator.js): one walk over a host
// collection (the IEnumVARIANT of its _NewEnum), a script array or a
// Variant array, kept on the Enumerator object itself.
//
// A host collection is read one value ahead, as the platform does: the
// walk asks the collection for the next value when it moves, and `item()`
// gives the value fetched last. An array is read at its current index at
// every `item()`. The helpers other than enumeratorInit take the
// Enumerator as `this`; anything else raises JScript's 5015 "Enumerator
// object expected".
#pragma once

#include "duktape.h"

namespace kx::jscript {

// enumeratorInit(object, [collection]): starts `object` as an Enumerator
// at the first item; no collection (or undefined, null) gives an empty one.
// Any other value than a host object, an array or a Variant array raises
// 451 "Object not a collection".
duk_ret_t EnumeratorInit(duk_context* ctx);
duk_ret_t EnumeratorAtEnd(duk_context* ctx);
duk_ret_t EnumeratorItem(duk_context* ctx);
duk_ret_t EnumeratorMoveFirst(duk_context* ctx);
duk_ret_t EnumeratorMoveNext(duk_context* ctx);

}  // namespace kx::jscript
