/*
 * Turns each failure of the Variant code into a typed exception carrying a fixed text from the
 * header's message table. The two conversion errors put the kind names into their pattern first;
 * the others use their text unchanged. No function here returns, so callers may end a
 * value-returning function with one of these calls.
 */
#include "platform/variant/var_errors.h"

#include <string>

#include "platform/exceptions.h"
#include "platform/text/message_format.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

// Arguments fill the pattern in order, so the source kind must come before the target kind.
std::string FillTwo(std::string_view pattern, const std::string& first, const std::string& second) {
  return FormatMessage(pattern, {first, second});
}

}  // namespace

void ThrowVarCast(VarType from, VarType to) {
  throw EVariantTypeCastError(FillTwo(variant::msg::kCouldNotConvert, VarTypeName(from), VarTypeName(to)));
}
void ThrowVarOverflow(VarType from, VarType to) {
  throw EVariantOverflowError(FillTwo(variant::msg::kConvertOverflow, VarTypeName(from), VarTypeName(to)));
}
void ThrowVarInvalidCast() { throw EVariantTypeCastError(std::string(variant::msg::kInvalidCast)); }
void ThrowVarInvalidOp() { throw EVariantInvalidOpError(std::string(variant::msg::kInvalidOp)); }
void ThrowVarBadType() { throw EVariantBadVarTypeError(std::string(variant::msg::kBadVarType)); }
void ThrowVarInvalidArg() { throw EVariantInvalidArgError(std::string(variant::msg::kInvalidArg)); }
void ThrowVarArrayBounds() { throw EVariantBadIndexError(std::string(variant::msg::kArrayBounds)); }
void ThrowVarArrayCreate() { throw EVariantArrayCreateError(std::string(variant::msg::kArrayCreate)); }
// Raised for a length over the cap, before allocation is tried, so memory need not be short.
void ThrowTextTooLong() { throw EOutOfMemory(std::string(variant::msg::kOutOfMemory)); }

// Integer div and mod by zero end here; "/" raises ThrowZeroDivide instead, even for integer
// operands.
void ThrowDivByZero() { throw EDivByZero(std::string(variant::msg::kDivByZero)); }
void ThrowZeroDivide() { throw EZeroDivide(std::string(variant::msg::kZeroDivide)); }
void ThrowInvalidFloatOp() { throw EInvalidOp(std::string(variant::msg::kInvalidFloatOp)); }
void ThrowFloatOverflow() { throw EOverflow(std::string(variant::msg::kFloatOverflow)); }
void ThrowIntOverflow() { throw EIntOverflow(std::string(variant::msg::kIntOverflow)); }

}  // namespace kx
