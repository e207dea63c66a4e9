// Text between our UTF-16 strings and the engine's strings.
//
// The engine keeps strings as CESU-8: every UTF-16 code unit, surrogates
// included, encoded on its own as one to three bytes. Encoding code unit by
// code unit keeps string lengths and indices the ones a script expects
// (a character outside the BMP counts two) and lets lone surrogates pass
// unchanged. Decoding also accepts four-byte UTF-8 sequences (they become
// a surrogate pair) and turns bytes that are no sequence into U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "duktape.h"
#include "platform/variant/variant.h"

namespace kx {

std::string WideToCesu8(std::u16string_view text);
std::u16string Cesu8ToWide(std::string_view bytes);

// Pushes `text` as a string value.
void PushWide(duk_context* ctx, std::u16string_view text);
// The string at `idx` (no coercion); empty when it is not a string.
std::u16string GetWide(duk_context* ctx, duk_idx_t idx);
// The string at `idx` as an OleStr Variant (no coercion; '' when it is not
// a string), without an intermediate copy for short texts.
Variant GetWideVariant(duk_context* ctx, duk_idx_t idx);
// The value at `idx` as the script's String(value) gives it, without
// raising: a failing toString() gives the text of its error. Leaves the
// stack as it was.
std::u16string SafeWide(duk_context* ctx, duk_idx_t idx);

}  // namespace kx
