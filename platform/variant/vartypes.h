// The kind codes of the Variant. Scripts see these numbers (the standard
// library declares them as constants) and automation peers exchange them, so
// the values are fixed.
#pragma once

#include <cstdint>

namespace kx {

using VarType = std::uint16_t;

inline constexpr VarType varEmpty = 0x0000;
inline constexpr VarType varNull = 0x0001;
inline constexpr VarType varSmallint = 0x0002;  // int16
inline constexpr VarType varInteger = 0x0003;   // int32
inline constexpr VarType varSingle = 0x0004;    // float
inline constexpr VarType varDouble = 0x0005;
inline constexpr VarType varCurrency = 0x0006;  // int64 scaled by 10000
inline constexpr VarType varDate = 0x0007;      // double: days since 1899-12-30
inline constexpr VarType varOleStr = 0x0008;    // UTF-16 text
inline constexpr VarType varDispatch = 0x0009;  // IDispatch*
inline constexpr VarType varError = 0x000A;     // an HRESULT
inline constexpr VarType varBoolean = 0x000B;
inline constexpr VarType varVariant = 0x000C;   // element kind "any" of arrays
inline constexpr VarType varUnknown = 0x000D;   // IUnknown*
inline constexpr VarType varShortInt = 0x0010;  // int8
inline constexpr VarType varByte = 0x0011;      // uint8
inline constexpr VarType varWord = 0x0012;      // uint16
inline constexpr VarType varLongWord = 0x0013;  // uint32
inline constexpr VarType varInt64 = 0x0014;
inline constexpr VarType varStrArg = 0x0048;    // string argument marker (never stored)
inline constexpr VarType varString = 0x0100;    // 8-bit text in the ANSI code page
inline constexpr VarType varAny = 0x0101;       // never stored
inline constexpr VarType varTypeMask = 0x0FFF;
inline constexpr VarType varArray = 0x2000;
inline constexpr VarType varByRef = 0x4000;

// Currency values are 64-bit integers with four implied decimals.
inline constexpr std::int64_t kCurrencyScale = 10000;

}  // namespace kx
