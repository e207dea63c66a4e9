#include "platform/scriptcontrol/jscript_layer/enumerator.h"

#include "platform/com/com_ptr.h"
#include "platform/com/enum_variant.h"
#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_heap_state.h"
#include "platform/scriptcontrol/duk_values.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/jscript_layer/vbarray.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

#include <cstdint>


namespace kx::jscript {

namespace {

// On an Enumerator object:
#define KX_ENUM_ITEMS_KEY DUK_HIDDEN_SYMBOL("enumItems")      // the array walked, or undefined
#define KX_ENUM_INDEX_KEY DUK_HIDDEN_SYMBOL("enumIndex")      // its current index
#define KX_ENUM_HOST_KEY DUK_HIDDEN_SYMBOL("enumHost")        // the IEnumVARIANT walked (a reference)
#define KX_ENUM_CURRENT_KEY DUK_HIDDEN_SYMBOL("enumCurrent")  // the host value fetched last
#define KX_ENUM_AT_END_KEY DUK_HIDDEN_SYMBOL("enumAtEnd")     // the host walk is past its last value

constexpr std::int32_t kNotACollection = 451;
constexpr std::int32_t kEnumeratorExpected = 5015;

// Raises JScript's error `number` (the engine's throw does not return).
duk_ret_t Raise(duk_context* ctx, duk_errcode_t type, std::int32_t number, std::string_view text) {
  PushScriptError(ctx, type, JScriptHResult(number), text);
  return duk_throw(ctx);
}

// The Enumerator that is `this`, pushed; raises for anything else.
duk_idx_t PushThisEnumerator(duk_context* ctx) {
  duk_push_this(ctx);
  const duk_idx_t self = duk_get_top_index(ctx);
  if (!duk_is_object(ctx, self) || !duk_has_prop_literal(ctx, self, KX_ENUM_AT_END_KEY)) {
    Raise(ctx, DUK_ERR_TYPE_ERROR, kEnumeratorExpected, scriptcontrol::msg::kEnumeratorExpected);
  }
  return self;
}

IEnumVARIANT* HostEnum(duk_context* ctx, duk_idx_t self) {
  duk_get_prop_literal(ctx, self, KX_ENUM_HOST_KEY);
  auto* walk = static_cast<IEnumVARIANT*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return walk;
}

// Finalizer of an Enumerator over a host collection.
duk_ret_t ReleaseHostEnum(duk_context* ctx) {
  IEnumVARIANT* walk = HostEnum(ctx, 0);
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_literal(ctx, 0, KX_ENUM_HOST_KEY);
  if (walk) {
    try {
      walk->Release();
    } catch (...) {
      // A destructor that throws must not take the engine down with it.
    }
  }
  return 0;
}

// Fetches the next value of the host walk into the current slot (undefined
// and at its end once the collection has no more). A failing collection
// ends the walk: its error is left on the stack and false returned.
bool FetchHostValue(duk_context* ctx, duk_idx_t self) {
  IEnumVARIANT* walk = HostEnum(ctx, self);
  bool got = false;
  HRESULT failure = S_OK;
  if (walk) {
    try {
      ScriptClock::HostCall pause(HeapState(ctx).clock);
      Variant value;
      std::uint32_t fetched = 0;
      const HRESULT hr = walk->Next(1, &value, &fetched);
      if (Failed(hr)) failure = hr;
      got = !Failed(hr) && hr == S_OK && fetched == 1;
      if (got) PushVariant(ctx, value);
    } catch (...) {
      failure = E_FAIL;
      got = false;
    }
  }
  const bool failed = Failed(failure);
  if (!got) duk_push_undefined(ctx);
  duk_put_prop_literal(ctx, self, KX_ENUM_CURRENT_KEY);
  duk_push_boolean(ctx, !got);
  duk_put_prop_literal(ctx, self, KX_ENUM_AT_END_KEY);
  if (failed) {
    const InvokeFailure error = TranslateInvokeFailure(failure, EXCEPINFO{});
    PushScriptError(ctx, DUK_ERR_ERROR, error.number, error.description);
  }
  return !failed;
}

// Starts the walk over the host collection at `collection`: asks it for
// its enumerator (member DISPID_NEWENUM). False, with the error to raise
// on the stack, when it has none.
bool OpenHostWalk(duk_context* ctx, duk_idx_t self, IDispatch* collection) {
  IEnumVARIANT* walk = nullptr;
  InvokeFailure failure{S_OK, {}};
  try {
    ScriptClock::HostCall pause(HeapState(ctx).clock);
    Variant result;
    EXCEPINFO info;
    DISPPARAMS params{};
    std::uint32_t argErr = 0;
    const HRESULT hr = collection->Invoke(DISPID_NEWENUM, IID_NULL, 0x0400, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                          &params, &result, &info, &argErr);
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME) {
      failure = {JScriptHResult(kNotACollection), Utf8ToWide(scriptcontrol::msg::kNotACollection)};
    } else if (Failed(hr)) {
      failure = TranslateInvokeFailure(hr, info);
    } else {
      const Variant& value = result.Deref();
      IUnknown* unknown = nullptr;
      if (value.Type() == varUnknown) unknown = value.AsUnknown();
      else if (value.Type() == varDispatch) unknown = value.AsDispatch();
      if (unknown) unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk));
      if (!walk) failure = {JScriptHResult(kNotACollection), Utf8ToWide(scriptcontrol::msg::kNotACollection)};
    }
    ClearExcepInfo(info);
  } catch (...) {
    failure = {JScriptHResult(kNotACollection), Utf8ToWide(scriptcontrol::msg::kNotACollection)};
  }
  if (!walk) {
    PushScriptError(ctx, DUK_ERR_TYPE_ERROR, failure.number, failure.description);
    return false;
  }
  duk_push_pointer(ctx, walk);  // the reference QueryInterface gave
  duk_put_prop_literal(ctx, self, KX_ENUM_HOST_KEY);
  duk_push_c_function(ctx, ReleaseHostEnum, 1);
  duk_set_finalizer(ctx, self);
  return FetchHostValue(ctx, self);
}

}  // namespace

duk_ret_t EnumeratorInit(duk_context* ctx) {
  if (!duk_is_object(ctx, 0)) return DUK_RET_TYPE_ERROR;
  duk_push_true(ctx);
  duk_put_prop_literal(ctx, 0, KX_ENUM_AT_END_KEY);
  if (duk_is_null_or_undefined(ctx, 1)) return 0;  // an empty walk
  if (IDispatch* collection = GetDispatch(ctx, 1)) {
    if (!OpenHostWalk(ctx, 0, collection)) duk_throw_raw(ctx);
    return 0;
  }
  if (GetVariantArray(ctx, 1)) {
    // The elements in storage order, taken once, as the walk began.
    duk_push_c_function(ctx, VbArrayToArray, 0);
    duk_dup(ctx, 1);
    duk_call_method(ctx, 0);
  } else if (duk_is_array(ctx, 1)) {
    duk_dup(ctx, 1);
  } else {
    return Raise(ctx, DUK_ERR_TYPE_ERROR, kNotACollection, scriptcontrol::msg::kNotACollection);
  }
  duk_put_prop_literal(ctx, 0, KX_ENUM_ITEMS_KEY);
  duk_push_int(ctx, 0);
  duk_put_prop_literal(ctx, 0, KX_ENUM_INDEX_KEY);
  duk_push_false(ctx);
  duk_put_prop_literal(ctx, 0, KX_ENUM_AT_END_KEY);
  return 0;
}

namespace {

// Whether the walk of the Enumerator at `self` is past its last item.
bool AtEnd(duk_context* ctx, duk_idx_t self) {
  duk_get_prop_literal(ctx, self, KX_ENUM_ITEMS_KEY);
  if (duk_is_undefined(ctx, -1)) {
    duk_pop(ctx);
    duk_get_prop_literal(ctx, self, KX_ENUM_AT_END_KEY);
    const bool end = duk_to_boolean(ctx, -1) != 0;
    duk_pop(ctx);
    return end;
  }
  // An array is walked as it is now: it may have grown or shrunk.
  const double length = static_cast<double>(duk_get_length(ctx, -1));
  duk_pop(ctx);
  duk_get_prop_literal(ctx, self, KX_ENUM_INDEX_KEY);
  const double index = duk_get_number(ctx, -1);
  duk_pop(ctx);
  return !(index < length);
}

}  // namespace

duk_ret_t EnumeratorAtEnd(duk_context* ctx) {
  const duk_idx_t self = PushThisEnumerator(ctx);
  duk_push_boolean(ctx, AtEnd(ctx, self));
  return 1;
}

duk_ret_t EnumeratorItem(duk_context* ctx) {
  const duk_idx_t self = PushThisEnumerator(ctx);
  duk_get_prop_literal(ctx, self, KX_ENUM_ITEMS_KEY);
  if (duk_is_undefined(ctx, -1)) {
    duk_get_prop_literal(ctx, self, KX_ENUM_CURRENT_KEY);
    return 1;
  }
  duk_get_prop_literal(ctx, self, KX_ENUM_INDEX_KEY);
  duk_get_prop(ctx, -2);
  return 1;
}

duk_ret_t EnumeratorMoveFirst(duk_context* ctx) {
  const duk_idx_t self = PushThisEnumerator(ctx);
  if (IEnumVARIANT* walk = HostEnum(ctx, self)) {
    bool reset = false;
    try {
      ScriptClock::HostCall pause(HeapState(ctx).clock);
      reset = !Failed(walk->Reset());
    } catch (...) {
      reset = false;
    }
    if (!reset) return Raise(ctx, DUK_ERR_ERROR, kNotACollection, scriptcontrol::msg::kNotACollection);
    if (!FetchHostValue(ctx, self)) duk_throw_raw(ctx);
    return 0;
  }
  duk_push_int(ctx, 0);
  duk_put_prop_literal(ctx, self, KX_ENUM_INDEX_KEY);
  return 0;
}

duk_ret_t EnumeratorMoveNext(duk_context* ctx) {
  const duk_idx_t self = PushThisEnumerator(ctx);
  if (HostEnum(ctx, self)) {
    duk_get_prop_literal(ctx, self, KX_ENUM_AT_END_KEY);
    const bool end = duk_to_boolean(ctx, -1) != 0;
    duk_pop(ctx);
    if (!end && !FetchHostValue(ctx, self)) duk_throw_raw(ctx);
    return 0;
  }
  duk_get_prop_literal(ctx, self, KX_ENUM_ITEMS_KEY);
  if (duk_is_undefined(ctx, -1) || AtEnd(ctx, self)) return 0;
  duk_get_prop_literal(ctx, self, KX_ENUM_INDEX_KEY);
  duk_push_number(ctx, duk_get_number(ctx, -1) + 1);
  duk_put_prop_literal(ctx, self, KX_ENUM_INDEX_KEY);
  return 0;
}

}  // namespace kx::jscript
