// Small conversions several parts of the engine share: declaration
// strings of native routines, literal tokens, source positions, type names
// and the argument records of native open-array calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/fs_iitems.h"
#include "platform/format/arg_record.h"
#include "platform/objects/object.h"

namespace kx {

// Parses a declaration such as
//   "function DoAction(action: String; parameters: String): String;"
//   "procedure Inc(var i: Integer; incr: Integer = 1)"
//   "macro procedure Assert(Expr: Boolean)"
// into an item carrying the routine's name, result type name, result type
// and macro flag, with TfsParamItem entries. Type names and default
// identifiers are resolved in `script`.
std::unique_ptr<TfsCustomVariable> ParseDeclaration(std::string_view declaration,
                                                    const TfsScript& script);
// The same, written into `routine` (which has no entries yet): its name,
// type, type name and macro flag are set and the parameters appended.
void ParseDeclarationInto(std::string_view declaration, const TfsScript& script, TfsCustomVariable& routine);

// The literal as a token gives it: '' quoted text (quotes stripped), an
// integer (64-bit above 2147483647), or a float; empty text is Null.
Variant LiteralToVariant(std::string_view text);

struct TfsSourcePos {
  int line = 0;
  int column = 0;
};
// "line:column"; an empty or malformed text gives 0:0.
TfsSourcePos ParseSourcePos(std::string_view text);

// The kind of the item named `typeName` in `script`; fvtClass when no item
// has that name.
TfsVarType TypeOfName(std::string_view typeName, const TfsScript& script);

// One argument of a native open-array call (the standard Format routine
// passes its arguments through these): the platform's record.
using TfsArgRecord = TVarRec;

Variant ArgRecordToVariant(const TfsArgRecord& record);
// One record per element of a one-dimensional Variant array, by the
// element's type: small, 32-bit and unsigned integers an integer record;
// single, double, currency and date an extended one; strings a short
// string (the first 255 characters); Boolean; Variant; 64-bit integers a
// 64-bit record; any other type the integer 0.
std::vector<TfsArgRecord> VariantToArgRecords(const Variant& array);
// Records own their storage; kept for the callers that release explicitly.
void FreeArgRecords(std::vector<TfsArgRecord>& records);

}  // namespace kx
