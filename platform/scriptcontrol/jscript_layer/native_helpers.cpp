/*
 * Builds the `native` object from a single table, turning each row into a Duktape C function
 * stored under the row's name. The script files look helpers up by these names, so renaming a row
 * means changing its callers as well.
 */
#include "platform/scriptcontrol/jscript_layer/native_helpers.h"

#include "platform/scriptcontrol/jscript_layer/array_methods.h"
#include "platform/scriptcontrol/jscript_layer/date_locale_text.h"
#include "platform/scriptcontrol/jscript_layer/date_methods.h"
#include "platform/scriptcontrol/jscript_layer/date_parse.h"
#include "platform/scriptcontrol/jscript_layer/engine_info.h"
#include "platform/scriptcontrol/jscript_layer/enumerator.h"
#include "platform/scriptcontrol/jscript_layer/errors.h"
#include "platform/scriptcontrol/jscript_layer/host_objects.h"
#include "platform/scriptcontrol/jscript_layer/number_text.h"
#include "platform/scriptcontrol/jscript_layer/regexp_helpers.h"
#include "platform/scriptcontrol/jscript_layer/source_text.h"
#include "platform/scriptcontrol/jscript_layer/string_methods.h"
#include "platform/scriptcontrol/jscript_layer/vbarray.h"

namespace kx::jscript {

namespace {

// One row of the table: the property name on `native`, the C function, and how many arguments
// Duktape presents to it.
struct NativeHelper {
  const char* name;
  duk_c_function function;
  // With a fixed count, Duktape pads missing arguments with undefined and drops extra ones. A
  // helper can then read its indices without checking the top: getObject, with 2, finds undefined
  // at index 1 when called with a path only. Under DUK_VARARGS the helper must check the top
  // itself.
  duk_idx_t argumentCount;  // DUK_VARARGS for any number
};

// The count has to match the indices the function reads. The order of the rows has no effect, but
// a repeated name would replace the earlier helper.
constexpr NativeHelper kNativeHelpers[] = {
    {"collectGarbage", CollectGarbage, 0},
    {"preprocessSource", PreprocessSource, 1},
    {"engineVersion", EngineVersion, 0},
    {"installErrorClasses", InstallErrorClasses, 0},
    {"dateParse", NativeDateParse, 1},
    {"dateLocaleText", NativeDateLocaleText, 7},
    {"guardDateMethod", NativeGuardDateMethod, 2},
    {"guardArrayMethod", NativeGuardArrayMethod, 2},
    {"numberToFixed", NativeNumberToFixed, 2},
    {"numberToExponential", NativeNumberToExponential, 2},
    {"numberToPrecision", NativeNumberToPrecision, 2},
    {"numberLocaleText", NativeNumberLocaleText, 1},
    {"stringSubstr", NativeStringSubstr, 2},
    {"stringSlice", NativeStringSlice, 2},
    {"enumeratorInit", EnumeratorInit, 2},
    {"enumeratorAtEnd", EnumeratorAtEnd, 0},
    {"enumeratorItem", EnumeratorItem, 0},
    {"enumeratorMoveFirst", EnumeratorMoveFirst, 0},
    {"enumeratorMoveNext", EnumeratorMoveNext, 0},
    {"getObject", GetObject, 2},
    {"vbArrayValue", VbArrayValue, 1},
    {"vbArrayBind", VbArrayBind, 2},
    {"vbArrayPrototype", VbArrayPrototype, 1},
    {"vbArrayDimensions", VbArrayDimensions, 0},
    {"vbArrayLBound", VbArrayLBound, DUK_VARARGS},
    {"vbArrayUBound", VbArrayUBound, DUK_VARARGS},
    {"vbArrayGetItem", VbArrayGetItem, DUK_VARARGS},
    {"vbArrayToArray", VbArrayToArray, 0},
    {"setRegExpSource", SetRegExpSource, 2},
    {"adoptRegExp", AdoptRegExp, 2},
};

}  // namespace

void PushNativeHelpers(duk_context* ctx) {
  // A bare object has no prototype, so a misspelt helper name reads as undefined rather than
  // finding something inherited.
  duk_push_bare_object(ctx);
  for (const NativeHelper& helper : kNativeHelpers) {
    duk_push_c_function(ctx, helper.function, helper.argumentCount);
    // Pops the function, leaving the object on top for the next row and, at the end, for the
    // caller.
    duk_put_prop_string(ctx, -2, helper.name);
  }
}

}  // namespace kx::jscript
