// The Variant's user-visible messages, in one table, and the one place that
// raises each of its errors. Scripts catch these by class name and show the
// message, so both are fixed.
#pragma once

#include <string_view>

#include "platform/variant/vartypes.h"

namespace kx {

namespace variant::msg {
inline constexpr std::string_view kCouldNotConvert = "Could not convert variant of type (%s) into type (%s)";
inline constexpr std::string_view kConvertOverflow = "Overflow while converting variant of type (%s) into type (%s)";
inline constexpr std::string_view kInvalidOp = "Invalid variant operation";
inline constexpr std::string_view kInvalidCast = "Invalid variant type conversion";
inline constexpr std::string_view kBadVarType = "Invalid variant type";
inline constexpr std::string_view kInvalidArg = "Invalid argument";
inline constexpr std::string_view kArrayBounds = "Variant array bounds error";
inline constexpr std::string_view kArrayCreate = "Variant array cannot be created";
inline constexpr std::string_view kDivByZero = "Division by zero";
inline constexpr std::string_view kZeroDivide = "Floating point division by zero";
inline constexpr std::string_view kInvalidFloatOp = "Invalid floating point operation";
inline constexpr std::string_view kFloatOverflow = "Floating point overflow";
inline constexpr std::string_view kIntOverflow = "Arithmetic overflow";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
}  // namespace variant::msg

// EVariantTypeCastError: kCouldNotConvert with both kind names.
[[noreturn]] void ThrowVarCast(VarType from, VarType to);
// EVariantOverflowError: kConvertOverflow with both kind names.
[[noreturn]] void ThrowVarOverflow(VarType from, VarType to);
[[noreturn]] void ThrowVarInvalidCast();   // EVariantTypeCastError
[[noreturn]] void ThrowVarInvalidOp();     // EVariantInvalidOpError
[[noreturn]] void ThrowVarBadType();       // EVariantBadVarTypeError
[[noreturn]] void ThrowVarInvalidArg();    // EVariantInvalidArgError
[[noreturn]] void ThrowVarArrayBounds();   // EVariantBadIndexError
[[noreturn]] void ThrowVarArrayCreate();   // EVariantArrayCreateError
[[noreturn]] void ThrowDivByZero();        // EDivByZero
[[noreturn]] void ThrowZeroDivide();       // EZeroDivide
[[noreturn]] void ThrowInvalidFloatOp();   // EInvalidOp
[[noreturn]] void ThrowFloatOverflow();    // EOverflow
[[noreturn]] void ThrowTextTooLong();      // EOutOfMemory: past kMaxTextLength
[[noreturn]] void ThrowIntOverflow();      // EIntOverflow

}  // namespace kx
