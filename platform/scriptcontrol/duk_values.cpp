#include "platform/scriptcontrol/duk_values.h"

#include <cmath>
#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_text.h"

namespace kx {

namespace {

// Local date and time of an OLE date (days since 1899-12-30; for dates
// before it the fraction still counts forward from midnight).
struct DateParts {
  int year, month0, day, hour, minute, second, ms;
};

DateParts SplitOleDate(double days) {
  double whole = std::trunc(days);
  double fraction = std::fabs(days - whole);
  // Civil date from a day count, after H. Hinnant's days_from_civil inverse.
  std::int64_t z = static_cast<std::int64_t>(whole) - 25569 + 719468;  // days since 0000-03-01
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  auto ms = static_cast<std::int64_t>(std::llround(fraction * 86400000.0));
  if (ms >= 86400000) ms = 86400000 - 1;
  return {year, month - 1, day, static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
          static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

#define KX_OLE_DATE_KEY DUK_HIDDEN_SYMBOL("oleDate")            // on a Date from a date Variant: its days
#define KX_OLE_DATE_TIME_KEY DUK_HIDDEN_SYMBOL("oleDateTime")   // ... and its time value when made
#define KX_GET_TIME_KEY DUK_HIDDEN_SYMBOL("dateGetTime")        // in the global stash

// (days) -> the Date of that local time, tagged with the date it came from.
struct DateRequest {
  DateParts parts;
  double days;
};

// [ date ] -> [ date time ] with Date.prototype.getTime as the heap began:
// a script's own getTime is never run, and a non-Date raises a TypeError.
duk_ret_t TimeOfDate(duk_context* ctx, void*) {
  duk_push_global_stash(ctx);
  duk_get_prop_literal(ctx, -1, KX_GET_TIME_KEY);
  duk_remove(ctx, -2);
  duk_dup(ctx, -2);
  duk_call_method(ctx, 0);
  return 1;
}

duk_ret_t NewLocalDate(duk_context* ctx, void* udata) {
  const auto& request = *static_cast<const DateRequest*>(udata);
  const DateParts& p = request.parts;
  duk_get_global_string(ctx, "Date");
  for (int part : {p.year, p.month0, p.day, p.hour, p.minute, p.second, p.ms}) duk_push_int(ctx, part);
  duk_new(ctx, 7);
  if (duk_is_object(ctx, -1)) {
    duk_push_number(ctx, request.days);
    duk_put_prop_literal(ctx, -2, KX_OLE_DATE_KEY);
    TimeOfDate(ctx, nullptr);
    duk_put_prop_literal(ctx, -2, KX_OLE_DATE_TIME_KEY);
  }
  return 1;
}

void PushDate(duk_context* ctx, double days) {
  DateRequest request{SplitOleDate(days), days};
  // Protected: a script may have replaced the global Date.
  if (duk_safe_call(ctx, NewLocalDate, &request, 0, 1) != DUK_EXEC_SUCCESS) {
    duk_pop(ctx);
    duk_push_number(ctx, (days - 25569.0) * 86400000.0);
  }
}

// The date Variant a Date at `idx` came from, when the script has left it
// as it came; false for every other value.
bool OriginalOleDate(duk_context* ctx, duk_idx_t idx, double& days) {
  if (!duk_is_object(ctx, idx)) return false;
  idx = duk_normalize_index(ctx, idx);
  if (!duk_get_prop_literal(ctx, idx, KX_OLE_DATE_KEY)) {
    duk_pop(ctx);
    return false;
  }
  days = duk_get_number(ctx, -1);
  duk_pop(ctx);
  duk_get_prop_literal(ctx, idx, KX_OLE_DATE_TIME_KEY);
  const double made = duk_get_number(ctx, -1);
  duk_pop(ctx);
  duk_dup(ctx, idx);
  const bool read = duk_safe_call(ctx, TimeOfDate, nullptr, 1, 1) == DUK_EXEC_SUCCESS;
  const bool same = read && duk_is_number(ctx, -1) && duk_get_number(ctx, -1) == made;
  duk_pop(ctx);
  return same;
}

#define KX_VARIANT_ARRAY_KEY DUK_HIDDEN_SYMBOL("variantArray")          // on the value: its Variant
#define KX_VARIANT_ARRAY_PROTO_KEY DUK_HIDDEN_SYMBOL("variantArrayProto")  // in the global stash

Variant* VariantArrayAt(duk_context* ctx, duk_idx_t idx) {
  if (!duk_is_object(ctx, idx)) return nullptr;
  duk_get_prop_literal(ctx, idx, KX_VARIANT_ARRAY_KEY);
  auto* array = static_cast<Variant*>(duk_get_pointer(ctx, -1));
  duk_pop(ctx);
  return array;
}

// Finalizer of a Variant array value: frees the copy it holds.
duk_ret_t FreeVariantArray(duk_context* ctx) {
  Variant* array = VariantArrayAt(ctx, 0);
  duk_push_pointer(ctx, nullptr);
  duk_put_prop_literal(ctx, 0, KX_VARIANT_ARRAY_KEY);
  try {
    delete array;  // may release host objects among the elements
  } catch (...) {
    // A destructor that throws must not take the engine down with it.
  }
  return 0;
}

// A Variant array as the script sees it: an opaque object holding a copy
// of the array (shared with the original until either changes), whose
// prototype is the one the layer named (VBArray.prototype).
void PushVariantArray(duk_context* ctx, const Variant& array) {
  Variant* copy = nullptr;
  try {
    copy = new Variant(array);
  } catch (...) {
    copy = nullptr;
  }
  if (!copy) (void)duk_error(ctx, DUK_ERR_RANGE_ERROR, "out of memory");
  const duk_idx_t value = duk_push_object(ctx);
  duk_push_pointer(ctx, copy);
  duk_put_prop_literal(ctx, value, KX_VARIANT_ARRAY_KEY);
  duk_push_c_function(ctx, FreeVariantArray, 1);
  duk_set_finalizer(ctx, value);
  duk_push_global_stash(ctx);
  if (duk_get_prop_literal(ctx, -1, KX_VARIANT_ARRAY_PROTO_KEY) && duk_is_object(ctx, -1)) {
    duk_set_prototype(ctx, value);
  } else {
    duk_pop(ctx);
  }
  duk_pop(ctx);
}

void PushInterface(duk_context* ctx, IUnknown* object) {
  ComPtr<IDispatch> dispatch;
  if (object) object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Out()));
  if (dispatch) PushDispatch(ctx, dispatch.Get());
  else duk_push_null(ctx);
}

duk_ret_t ToStringAtTop(duk_context* ctx, void*) {
  duk_to_string(ctx, -1);
  return 1;
}

}  // namespace

void PushVariant(duk_context* ctx, const Variant& input) {
  const Variant& value = input.Deref();
  if (value.IsArray()) {
    PushVariantArray(ctx, value);
    return;
  }
  switch (value.Type()) {
    case varEmpty: duk_push_undefined(ctx); return;
    case varNull: duk_push_null(ctx); return;
    case varBoolean: duk_push_boolean(ctx, value.AsBoolean()); return;
    case varCurrency:
      duk_push_number(ctx, static_cast<double>(value.AsCurrency()) / kCurrencyScale);
      return;
    case varDate: PushDate(ctx, value.AsDate()); return;
    case varOleStr: PushWide(ctx, value.AsOleStr()); return;
    case varString: PushWide(ctx, value.ToOleStr()); return;
    case varDispatch:
      if (value.AsDispatch()) PushDispatch(ctx, value.AsDispatch());
      else duk_push_null(ctx);
      return;
    case varUnknown: PushInterface(ctx, value.AsUnknown()); return;
    case varError:
      if (value.AsError() == DISP_E_PARAMNOTFOUND) duk_push_undefined(ctx);
      else duk_push_int(ctx, value.AsError());
      return;
    default: break;
  }
  if (value.IsNumeric()) duk_push_number(ctx, value.ToDouble());
  else duk_push_undefined(ctx);
}

Variant ToVariant(duk_context* ctx, duk_idx_t idx) {
  switch (duk_get_type(ctx, idx)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NONE: return Variant();
    case DUK_TYPE_NULL: return Variant::Null();
    case DUK_TYPE_BOOLEAN: return Variant::FromBoolean(duk_get_boolean(ctx, idx) != 0);
    case DUK_TYPE_NUMBER: {
      double number = duk_get_number(ctx, idx);
      bool integral = std::isfinite(number) && std::trunc(number) == number &&
                      number >= INT32_MIN && number <= INT32_MAX;
      return integral ? Variant::FromInteger(static_cast<std::int32_t>(number))
                      : Variant::FromDouble(number);
    }
    case DUK_TYPE_STRING: return GetWideVariant(ctx, idx);
    default: break;
  }
  if (IDispatch* object = GetDispatch(ctx, idx)) return Variant::FromDispatch(object);
  if (const Variant* array = VariantArrayAt(ctx, idx)) return *array;
  double days = 0;
  if (OriginalOleDate(ctx, idx, days)) return Variant::FromDate(days);
  return Variant::FromOleStr(SafeWide(ctx, idx));
}

bool ToArgumentVariant(duk_context* ctx, duk_idx_t idx, Variant& out) {
  double days = 0;
  if (!duk_is_object(ctx, idx) || GetDispatch(ctx, idx) || VariantArrayAt(ctx, idx) ||
      OriginalOleDate(ctx, idx, days)) {
    out = ToVariant(ctx, idx);
    return true;
  }
  duk_dup(ctx, idx);
  if (duk_safe_call(ctx, ToStringAtTop, nullptr, 1, 1) != DUK_EXEC_SUCCESS) return false;
  out = GetWideVariant(ctx, -1);
  duk_pop(ctx);
  return true;
}

}  // namespace kx

namespace kx {

void InstallValueSupport(duk_context* ctx) {
  duk_push_global_stash(ctx);
  duk_get_global_string(ctx, "Date");
  duk_get_prop_string(ctx, -1, "prototype");
  duk_get_prop_string(ctx, -1, "getTime");
  duk_put_prop_literal(ctx, -4, KX_GET_TIME_KEY);
  duk_pop_3(ctx);
}

const Variant* GetVariantArray(duk_context* ctx, duk_idx_t idx) { return VariantArrayAt(ctx, idx); }

void SetVariantArrayPrototype(duk_context* ctx, duk_idx_t idx) {
  const duk_idx_t proto = duk_normalize_index(ctx, idx);
  duk_push_global_stash(ctx);
  duk_dup(ctx, proto);
  duk_put_prop_literal(ctx, -2, KX_VARIANT_ARRAY_PROTO_KEY);
  duk_pop(ctx);
}

}  // namespace kx
