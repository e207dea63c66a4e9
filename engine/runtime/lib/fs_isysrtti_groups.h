// The routines of the standard module, one function each, named after the
// routine: they read their arguments from and write var arguments through
// the method helper. The registration adapts them to the call-back type.
#pragma once

#include <string>

#include "engine/runtime/fs_ihelpers.h"

namespace kx::sysrtti {

// Conversions between numbers and text (fs_isysrtti_conv.cpp).
Variant CallIntToStr(TfsMethodHelper& m);
Variant CallFloatToStr(TfsMethodHelper& m);
Variant CallDateToStr(TfsMethodHelper& m);
Variant CallTimeToStr(TfsMethodHelper& m);
Variant CallDateTimeToStr(TfsMethodHelper& m);
Variant CallStrToInt(TfsMethodHelper& m);
Variant CallStrToInt64(TfsMethodHelper& m);
Variant CallStrToFloat(TfsMethodHelper& m);
Variant CallStrToDate(TfsMethodHelper& m);
Variant CallStrToTime(TfsMethodHelper& m);
Variant CallStrToDateTime(TfsMethodHelper& m);

// Formatting (fs_isysrtti_format.cpp).
Variant CallFormat(TfsMethodHelper& m);
Variant CallFormatFloat(TfsMethodHelper& m);
Variant CallFormatDateTime(TfsMethodHelper& m);
Variant CallFormatMaskText(TfsMethodHelper& m);

// Dates and the clock (fs_isysrtti_dates.cpp).
Variant CallEncodeDate(TfsMethodHelper& m);
Variant CallEncodeTime(TfsMethodHelper& m);
Variant CallDecodeDate(TfsMethodHelper& m);
Variant CallDecodeTime(TfsMethodHelper& m);
Variant CallDate(TfsMethodHelper& m);
Variant CallTime(TfsMethodHelper& m);
Variant CallNow(TfsMethodHelper& m);
Variant CallDayOfWeek(TfsMethodHelper& m);
Variant CallIsLeapYear(TfsMethodHelper& m);
Variant CallDaysInMonth(TfsMethodHelper& m);

// Strings (fs_isysrtti_strings.cpp).
Variant CallLength(TfsMethodHelper& m);
Variant CallCopy(TfsMethodHelper& m);
Variant CallPos(TfsMethodHelper& m);
Variant CallDelete(TfsMethodHelper& m);
Variant CallInsert(TfsMethodHelper& m);
Variant CallUppercase(TfsMethodHelper& m);
Variant CallLowercase(TfsMethodHelper& m);
Variant CallTrim(TfsMethodHelper& m);
Variant CallNameCase(TfsMethodHelper& m);
Variant CallCompareText(TfsMethodHelper& m);
Variant CallChr(TfsMethodHelper& m);
Variant CallOrd(TfsMethodHelper& m);
Variant CallSetLength(TfsMethodHelper& m);

// Mathematics (fs_isysrtti_math.cpp).
Variant CallRound(TfsMethodHelper& m);
Variant CallTrunc(TfsMethodHelper& m);
Variant CallInt(TfsMethodHelper& m);
Variant CallFrac(TfsMethodHelper& m);
Variant CallSqrt(TfsMethodHelper& m);
Variant CallAbs(TfsMethodHelper& m);
Variant CallSin(TfsMethodHelper& m);
Variant CallCos(TfsMethodHelper& m);
Variant CallArcTan(TfsMethodHelper& m);
Variant CallTan(TfsMethodHelper& m);
Variant CallExp(TfsMethodHelper& m);
Variant CallLn(TfsMethodHelper& m);
Variant CallPi(TfsMethodHelper& m);

// Counters, exceptions, messages, random numbers, validity tests, automation objects, Variant arrays (fs_isysrtti_other.cpp).
Variant CallInc(TfsMethodHelper& m);
Variant CallDec(TfsMethodHelper& m);
Variant CallRaiseException(TfsMethodHelper& m);
Variant CallShowMessage(TfsMethodHelper& m);
Variant CallRandomize(TfsMethodHelper& m);
Variant CallRandom(TfsMethodHelper& m);
Variant CallValidInt(TfsMethodHelper& m);
Variant CallValidFloat(TfsMethodHelper& m);
Variant CallValidDate(TfsMethodHelper& m);
Variant CallCreateOleObject(TfsMethodHelper& m);
Variant CallVarArrayCreate(TfsMethodHelper& m);
Variant CallVarToStr(TfsMethodHelper& m);
Variant CallVarType(TfsMethodHelper& m);

// Text to a 32-bit (or 64-bit) integer: leading blanks, an optional sign,
// decimal digits or hexadecimal after "$", "x", "X", "0x" or "0X", and
// nothing after the digits. Raises EConvertError on anything else.
std::int32_t StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);

}  // namespace kx::sysrtti
