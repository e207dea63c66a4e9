// Numbers as JScript writes them in toFixed, toExponential, toPrecision
// and toLocaleString.
//
// JScript rounds the shortest decimal digits that read back as the same
// double, half away from zero, and pads with zeros: (0.95).toFixed(1) is
// "1.0" (the double lies just below 0.95), and (1.17e-32).toExponential(20)
// is "1.17000000000000000000e-32". ES5 rounds the exact binary value
// instead.
#pragma once

#include <string>

#include "duktape.h"

namespace kx::jscript {

// The callers check the ranges and leave NaN, the infinities and values of
// 1e21 or more to ToString.
std::string NumberToFixed(double value, int fractionDigits);           // 0..20
std::string NumberToExponential(double value, int fractionDigits);     // 0..20; -1: as many as needed
std::string NumberToPrecision(double value, int precision);            // 1..21

// native.numberToFixed(x, f), native.numberToExponential(x, f),
// native.numberToPrecision(x, p): the functions above.
duk_ret_t NativeNumberToFixed(duk_context* ctx);
duk_ret_t NativeNumberToExponential(duk_context* ctx);
duk_ret_t NativeNumberToPrecision(duk_context* ctx);
// native.numberLocaleText(x): x in the user's locale with two decimals and
// grouped thousands ("1,234.50"); ToString for NaN and the infinities.
duk_ret_t NativeNumberLocaleText(duk_context* ctx);

}  // namespace kx::jscript
