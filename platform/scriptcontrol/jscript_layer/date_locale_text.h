// Dates in the words of the user's locale, for toLocaleString and its kin.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// native.dateLocaleText(kind, year, month, day, hours, minutes, seconds):
// the local date and time in the locale's long date and long time formats
// (kind 0 both, joined by a space; 1 the date; 2 the time), or undefined
// for a year outside 1..9999. Month counts from 0, as in scripts.
duk_ret_t NativeDateLocaleText(duk_context* ctx);

}  // namespace kx::jscript
