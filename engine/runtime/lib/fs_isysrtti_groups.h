// The call-backs of the standard module, one per group of routines. Each
// compares the upper-case routine name with its group's names in turn and
// leaves the result unassigned for a name it does not serve.
#pragma once

#include <string>

#include "engine/runtime/fs_ihelpers.h"

namespace kx::sysrtti {

Variant CallNumberToText(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallTextToNumber(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallFormatting(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallDates(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallStrings(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallMath(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);
Variant CallOther(TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m);

// Text to a 32-bit (or 64-bit) integer: leading blanks, an optional sign,
// decimal digits or hexadecimal after "$", "x", "X", "0x" or "0X", and
// nothing after the digits. Raises EConvertError on anything else.
std::int32_t StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);

}  // namespace kx::sysrtti
