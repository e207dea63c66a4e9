#include "platform/scriptcontrol/jscript_layer/string_methods.h"

#include <algorithm>
#include <cmath>

namespace kx::jscript {

namespace {

// ToInteger of the argument at `idx`: NaN is 0, fractions go towards zero.
double IntegerArgument(duk_context* ctx, duk_idx_t idx) {
  const double value = duk_to_number(ctx, idx);
  return std::isnan(value) ? 0 : std::trunc(value);
}

// Pushes `this` as text; null and undefined become their names.
double PushThisText(duk_context* ctx) {
  duk_push_this(ctx);
  duk_to_string(ctx, -1);
  return static_cast<double>(duk_get_length(ctx, -1));
}

// A position relative to the end when negative, clamped to 0..length.
double FromEnd(double position, double length) {
  return position < 0 ? std::max(length + position, 0.0) : std::min(position, length);
}

void PushPart(duk_context* ctx, double from, double to) {
  duk_substring(ctx, -1, static_cast<duk_size_t>(from), static_cast<duk_size_t>(std::max(from, to)));
}

}  // namespace

duk_ret_t NativeStringSubstr(duk_context* ctx) {
  const double length = PushThisText(ctx);
  const double start = std::clamp(IntegerArgument(ctx, 0), 0.0, length);
  const double count = duk_is_undefined(ctx, 1) ? length - start
                                                : std::clamp(IntegerArgument(ctx, 1), 0.0, length - start);
  PushPart(ctx, start, start + count);
  return 1;
}

duk_ret_t NativeStringSlice(duk_context* ctx) {
  const double length = PushThisText(ctx);
  const double from = FromEnd(IntegerArgument(ctx, 0), length);
  const double to = duk_is_undefined(ctx, 1) ? length : FromEnd(IntegerArgument(ctx, 1), length);
  PushPart(ctx, from, to);
  return 1;
}

}  // namespace kx::jscript
