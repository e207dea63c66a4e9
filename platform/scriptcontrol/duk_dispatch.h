// Host objects in scripts: an IDispatch reached through an ES6 Proxy whose
// native traps turn property access into the object's own calls.
//
//   obj.Name(a, b)  GetIDsOfNames("Name", as written), then Invoke with
//                   DISPATCH_METHOD | DISPATCH_PROPERTYGET and the
//                   arguments in reverse order; the result comes back
//   obj.Name        GetIDsOfNames, then Invoke with DISPATCH_PROPERTYGET
//                   and no arguments, at the read; an object that answers
//                   DISP_E_MEMBERNOTFOUND (a method only) gives a method
//                   of the object instead, called as above
//   obj(a, b)       the default member DISPID_VALUE, called as a method
//   obj.Name = v    GetIDsOfNames, then Invoke with DISPATCH_PROPERTYPUT
//                   and the value as the named argument DISPID_PROPERTYPUT
//   '' + obj, obj == 1, String(obj)
//                   the default member read as a property
//
// The engine tells the lookup of a call from a read (the Duktape patch
// duktape_patches/host_objects.cmake). The object decides which names and
// letter cases it answers. Each method remembers the member id of its
// first successful lookup and calls it directly from then on: an added
// object's names do not change. A name the object rejects is asked again
// at every call. A failing call raises a script Error whose `number` is
// the HRESULT as JScript reports it (see TranslateInvokeFailure) and
// whose line is the script's. `typeof obj` is "object". The proxy holds
// one reference to the object until the engine collects it or the heap
// goes.
#pragma once

#include <string_view>

#include "duktape.h"
#include "platform/com/unknown.h"

namespace kx {

// Prepares the heap for host objects and the values of hosts; once, right
// after creating it.
void InstallDispatchSupport(duk_context* ctx);
// Pushes a script value for `object` (not null); takes a reference.
void PushDispatch(duk_context* ctx, IDispatch* object);
// The object behind the value at `idx` (borrowed), or null when it is no
// host object.
IDispatch* GetDispatch(duk_context* ctx, duk_idx_t idx);
// Pushes an Error of class `type` (DUK_ERR_TYPE_ERROR, ...) as JScript
// raises it: `number` the HRESULT, `message` and `description` the text,
// the line the script's.
void PushScriptError(duk_context* ctx, duk_errcode_t type, HRESULT number, std::u16string_view description);
// The same with a UTF-8 text of a message table.
void PushScriptError(duk_context* ctx, duk_errcode_t type, HRESULT number, std::string_view description);

}  // namespace kx
