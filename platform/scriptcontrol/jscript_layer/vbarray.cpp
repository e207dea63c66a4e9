#include "platform/scriptcontrol/jscript_layer/vbarray.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_values.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

namespace kx::jscript {

namespace {

#define KX_VBARRAY_OF_KEY DUK_HIDDEN_SYMBOL("vbArrayOf")  // on a VBArray object: its array value

constexpr std::int32_t kSubscriptOutOfRange = 9;
constexpr std::int32_t kVbArrayExpected = 5013;

// Raise JScript's errors (the engine's throw does not return).
duk_ret_t RaiseVbArrayExpected(duk_context* ctx) {
  PushScriptError(ctx, DUK_ERR_TYPE_ERROR, JScriptHResult(kVbArrayExpected), scriptcontrol::msg::kVbArrayExpected);
  return duk_throw(ctx);
}

duk_ret_t RaiseSubscriptOutOfRange(duk_context* ctx) {
  PushScriptError(ctx, DUK_ERR_RANGE_ERROR, JScriptHResult(kSubscriptOutOfRange), scriptcontrol::msg::kSubscriptOutOfRange);
  return duk_throw(ctx);
}

// The array of the value at `idx`: an array value or a VBArray object.
const Variant* ArrayOf(duk_context* ctx, duk_idx_t idx) {
  if (const Variant* array = GetVariantArray(ctx, idx)) return array;
  if (!duk_is_object(ctx, idx)) return nullptr;
  duk_get_prop_literal(ctx, idx, KX_VBARRAY_OF_KEY);
  const Variant* array = GetVariantArray(ctx, -1);
  duk_pop(ctx);
  return array;
}

// The array of `this`; raises when it has none.
const Variant& ThisArray(duk_context* ctx) {
  duk_push_this(ctx);
  const Variant* array = ArrayOf(ctx, -1);
  duk_pop(ctx);
  if (!array) RaiseVbArrayExpected(ctx);
  return *array;  // not reached without an array
}

// A dimension or index argument as JScript reads it: a number, truncated.
// Values beyond 32 bits are out of every range.
bool ToIndex(duk_context* ctx, duk_idx_t idx, std::int32_t& out) {
  const double value = std::trunc(duk_to_number(ctx, idx));
  if (!(value >= INT32_MIN && value <= INT32_MAX)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// The dimension named by the first argument (1 when none is given);
// raises when the array has no such dimension.
int DimensionArgument(duk_context* ctx, const Variant& array) {
  std::int32_t dim = 1;
  if (duk_get_top(ctx) > 0 && !duk_is_undefined(ctx, 0) && !ToIndex(ctx, 0, dim)) dim = 0;
  if (dim < 1 || dim > array.DimCount()) RaiseSubscriptOutOfRange(ctx);
  return dim;  // not reached for a dimension the array lacks
}

}  // namespace

duk_ret_t VbArrayValue(duk_context* ctx) {
  if (!GetVariantArray(ctx, 0)) return RaiseVbArrayExpected(ctx);
  duk_dup(ctx, 0);
  return 1;
}

duk_ret_t VbArrayBind(duk_context* ctx) {
  if (!duk_is_object(ctx, 0) || !GetVariantArray(ctx, 1)) return RaiseVbArrayExpected(ctx);
  duk_dup(ctx, 1);
  duk_put_prop_literal(ctx, 0, KX_VBARRAY_OF_KEY);
  return 0;
}

duk_ret_t VbArrayPrototype(duk_context* ctx) {
  if (duk_is_object(ctx, 0)) SetVariantArrayPrototype(ctx, 0);
  return 0;
}

duk_ret_t VbArrayDimensions(duk_context* ctx) {
  duk_push_int(ctx, ThisArray(ctx).DimCount());
  return 1;
}

duk_ret_t VbArrayLBound(duk_context* ctx) {
  const Variant& array = ThisArray(ctx);
  duk_push_int(ctx, array.LowBound(DimensionArgument(ctx, array)));
  return 1;
}

duk_ret_t VbArrayUBound(duk_context* ctx) {
  const Variant& array = ThisArray(ctx);
  duk_push_int(ctx, array.HighBound(DimensionArgument(ctx, array)));
  return 1;
}

duk_ret_t VbArrayGetItem(duk_context* ctx) {
  const Variant& array = ThisArray(ctx);
  const int dims = array.DimCount();
  if (duk_get_top(ctx) != dims) return RaiseSubscriptOutOfRange(ctx);
  // Converted first: a valueOf of the script may raise, and nothing of
  // ours may be alive then.
  for (duk_idx_t d = 0; d < dims; ++d) duk_to_number(ctx, d);
  const Variant* element = nullptr;
  {
    // Bounds are checked here, so FindElement does not raise.
    std::vector<std::int32_t> index(static_cast<std::size_t>(dims));
    bool inside = true;
    for (int d = 0; d < dims && inside; ++d) {
      std::int32_t& i = index[static_cast<std::size_t>(d)];
      inside = ToIndex(ctx, d, i) && i >= array.LowBound(d + 1) && i <= array.HighBound(d + 1);
    }
    if (inside) element = array.FindElement(index);
  }
  if (!element) return RaiseSubscriptOutOfRange(ctx);
  PushVariant(ctx, *element);
  return 1;
}

duk_ret_t VbArrayToArray(duk_context* ctx) {
  const Variant& array = ThisArray(ctx);
  const duk_idx_t out = duk_push_array(ctx);
  const int dims = array.DimCount();
  std::vector<std::int32_t> index(static_cast<std::size_t>(dims));
  for (int d = 0; d < dims; ++d) {
    if (array.HighBound(d + 1) < array.LowBound(d + 1)) return 1;  // no elements
    index[static_cast<std::size_t>(d)] = array.LowBound(d + 1);
  }
  for (duk_uarridx_t n = 0;; ++n) {
    const Variant* element = array.FindElement(index);
    if (element) PushVariant(ctx, *element);
    else duk_push_undefined(ctx);
    duk_put_prop_index(ctx, out, n);
    // The next index, the first dimension running fastest.
    int d = 0;
    while (d < dims && index[static_cast<std::size_t>(d)] == array.HighBound(d + 1)) {
      index[static_cast<std::size_t>(d)] = array.LowBound(d + 1);
      ++d;
    }
    if (d == dims) return 1;
    ++index[static_cast<std::size_t>(d)];
  }
}

}  // namespace kx::jscript
