#include "platform/variant/var_errors.h"

#include <string>

#include "platform/exceptions.h"
#include "platform/text/message_format.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

std::string FillTwo(std::string_view pattern, const std::string& first, const std::string& second) {
  return FormatMessage(pattern, {first, second});
}

}  // namespace

void ThrowVarCast(VarType from, VarType to) {
  throw EVariantTypeCastError(FillTwo(varmsg::kCouldNotConvert, VarTypeName(from), VarTypeName(to)));
}
void ThrowVarOverflow(VarType from, VarType to) {
  throw EVariantOverflowError(FillTwo(varmsg::kConvertOverflow, VarTypeName(from), VarTypeName(to)));
}
void ThrowVarInvalidCast() { throw EVariantTypeCastError(std::string(varmsg::kInvalidCast)); }
void ThrowVarInvalidOp() { throw EVariantInvalidOpError(std::string(varmsg::kInvalidOp)); }
void ThrowVarBadType() { throw EVariantBadVarTypeError(std::string(varmsg::kBadVarType)); }
void ThrowVarInvalidArg() { throw EVariantInvalidArgError(std::string(varmsg::kInvalidArg)); }
void ThrowVarArrayBounds() { throw EVariantBadIndexError(std::string(varmsg::kArrayBounds)); }
void ThrowVarArrayCreate() { throw EVariantArrayCreateError(std::string(varmsg::kArrayCreate)); }
void ThrowTextTooLong() { throw EOutOfMemory(std::string(varmsg::kOutOfMemory)); }

void ThrowDivByZero() { throw EDivByZero(std::string(varmsg::kDivByZero)); }
void ThrowZeroDivide() { throw EZeroDivide(std::string(varmsg::kZeroDivide)); }
void ThrowInvalidFloatOp() { throw EInvalidOp(std::string(varmsg::kInvalidFloatOp)); }
void ThrowFloatOverflow() { throw EOverflow(std::string(varmsg::kFloatOverflow)); }
void ThrowIntOverflow() { throw EIntOverflow(std::string(varmsg::kIntOverflow)); }

}  // namespace kx
