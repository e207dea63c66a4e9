// Host objects in scripts: an IDispatch reached through an ES6 Proxy whose
// native traps turn property access into the object's own calls.
//
//   obj.Name(a, b)  GetIDsOfNames("Name", as written), then Invoke with
//                   DISPATCH_METHOD | DISPATCH_PROPERTYGET and the
//                   arguments in reverse order; the result comes back
//   obj.Name = v    GetIDsOfNames, then Invoke with DISPATCH_PROPERTYPUT
//                   and the value as the named argument DISPID_PROPERTYPUT
//
// Reading obj.Name gives a method of the object (the lookup happens when
// it is called), so the object decides which names and letter cases it
// answers. Each method remembers the member id of its first successful
// lookup and calls it directly from then on: an added object's names do
// not change. A name the object rejects is asked again at every call. A failing call raises a script Error whose `number` is the
// HRESULT as JScript reports it (see TranslateInvokeFailure) and whose
// line is the script's. The proxy holds one reference to the object until
// the engine collects it or the heap goes.
#pragma once

#include "duktape.h"
#include "platform/com/unknown.h"

namespace kx {

// Prepares the heap for host objects; once, right after creating it.
void InstallDispatchSupport(duk_context* ctx);
// Pushes a script value for `object` (not null); takes a reference.
void PushDispatch(duk_context* ctx, IDispatch* object);
// The object behind the value at `idx` (borrowed), or null when it is no
// host object.
IDispatch* GetDispatch(duk_context* ctx, duk_idx_t idx);

}  // namespace kx
