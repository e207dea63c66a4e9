// The platform's exception classes. Every error that a script may catch is
// a kx::Exception with a message and a class name; a script's try/except
// sees both ("ExceptionClassName", "ExceptionMessage").
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kx {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  // Texts of the message tables and literals, as they are.
  explicit Exception(std::string_view message) : Exception(std::string(message)) {}
  explicit Exception(const char* message) : Exception(std::string(message)) {}
  // The whole message; what() stops at a NUL character inside it.
  const std::string& Message() const { return message_; }
  // The class name a script sees, e.g. "EVariantError".
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

#define KX_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                               \
   public:                                                                 \
    using Base::Base;                                                      \
    const char* ClassName() const override { return #Name; }               \
  }

KX_DECLARE_EXCEPTION(EConvertError, Exception);        // text that is no number or date
KX_DECLARE_EXCEPTION(EVariantError, Exception);        // Variant kinds that do not fit
KX_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError);  // array index out of bounds
KX_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);  // a kind that cannot become another
KX_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);  // a value outside the target kind's range
KX_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError);  // an operator that does not apply
KX_DECLARE_EXCEPTION(EVariantInvalidArgError, EVariantError);  // e.g. array queries on a non-array
KX_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError);  // bad bounds or element kind
KX_DECLARE_EXCEPTION(EVariantBadVarTypeError, EVariantError);  // a kind code that does not exist
KX_DECLARE_EXCEPTION(EMathError, Exception);
KX_DECLARE_EXCEPTION(EZeroDivide, EMathError);         // floating-point division by zero
KX_DECLARE_EXCEPTION(EOverflow, EMathError);
KX_DECLARE_EXCEPTION(EInvalidOp, EMathError);
KX_DECLARE_EXCEPTION(EIntError, Exception);
KX_DECLARE_EXCEPTION(EDivByZero, EIntError);           // integer division by zero
KX_DECLARE_EXCEPTION(ERangeError, EIntError);
KX_DECLARE_EXCEPTION(EIntOverflow, EIntError);
KX_DECLARE_EXCEPTION(EOleError, Exception);            // automation call failures
KX_DECLARE_EXCEPTION(EOleSysError, EOleError);
KX_DECLARE_EXCEPTION(EStackOverflow, Exception);
KX_DECLARE_EXCEPTION(EInOutError, Exception);          // file errors
KX_DECLARE_EXCEPTION(EStreamError, Exception);
KX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KX_DECLARE_EXCEPTION(EListError, Exception);
KX_DECLARE_EXCEPTION(EStringListError, Exception);
KX_DECLARE_EXCEPTION(EComponentError, Exception);     // component names and ownership
KX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KX_DECLARE_EXCEPTION(EAbort, Exception);
KX_DECLARE_EXCEPTION(EOutOfMemory, Exception);     // a request for more memory than allowed
KX_DECLARE_EXCEPTION(EAccessViolation, Exception);  // an object handle that names no live object

}  // namespace kx
