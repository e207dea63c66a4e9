// Registration of the standard module: the order below is the order in
// which scripts (and the declaration strings of later modules) can rely
// on the names.
#include "engine/runtime/lib/fs_isysrtti.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/lib/fs_isysrtti_groups.h"

namespace kx {
namespace {

// Pairs a type name that scripts can write with the runtime type that stands behind it.
struct TypeName {
  const char* name;
  TfsVarType type;
};

// Many names fold onto few runtime types: Byte, Word and Cardinal are all fvtInt, so the declared
// width is not kept in the type. The date names are fvtFloat like Double, because a date is a
// number of days with the time as its fraction.
constexpr TypeName kTypes[] = {
    {"Byte", fvtInt},       {"Word", fvtInt},         {"Integer", fvtInt},
    {"Longint", fvtInt},    {"Cardinal", fvtInt},     {"TColor", fvtInt},
    {"Boolean", fvtBool},   {"Real", fvtFloat},       {"Single", fvtFloat},
    {"Double", fvtFloat},   {"Extended", fvtFloat},   {"Currency", fvtFloat},
    {"TDate", fvtFloat},    {"TTime", fvtFloat},      {"TDateTime", fvtFloat},
    {"Char", fvtChar},      {"String", fvtString},    {"Variant", fvtVariant},
    {"Pointer", fvtVariant}, {"Array", fvtArray},     {"Constructor", fvtConstructor},
};

// A constant for scripts that work with variant type codes. The values combine as bits: 0x200C is
// varArray plus varVariant, and masking it with varTypeMask (0x0FFF) leaves 0x000C, which is
// varVariant.
struct VarTypeCode {
  const char* name;
  int code;
};

// There is deliberately no name for the codes 14 and 15.
constexpr VarTypeCode kVarTypeCodes[] = {
    {"varEmpty", 0x0000},    {"varNull", 0x0001},     {"varSmallint", 0x0002},
    {"varInteger", 0x0003},  {"varSingle", 0x0004},   {"varDouble", 0x0005},
    {"varCurrency", 0x0006}, {"varDate", 0x0007},     {"varOleStr", 0x0008},
    {"varDispatch", 0x0009}, {"varError", 0x000A},    {"varBoolean", 0x000B},
    {"varVariant", 0x000C},  {"varUnknown", 0x000D},  {"varShortInt", 0x0010},
    {"varByte", 0x0011},     {"varWord", 0x0012},     {"varLongWord", 0x0013},
    {"varInt64", 0x0014},    {"varStrArg", 0x0048},   {"varString", 0x0100},
    {"varAny", 0x0101},      {"varTypeMask", 0x0FFF}, {"varArray", 0x2000},
    {"varByRef", 0x4000},
};

// Which category a routine belongs to and which function serves it.
enum class Cat { Conv, Date, Format, Math, Other, Str };

// One row of the routine table. The declaration text carries the name, parameters, defaults and
// result type, so a new routine needs a row here and a function with the matching argument order.
// Two rows may share a function, as Delete and DeleteStr do.
struct Routine {
  const char* declaration;
  Cat category;
  // A plain function pointer, so that DeclareRoutines can compare it with the address of a
  // particular routine.
  Variant (*call)(TfsMethodHelper&);
};

// The one adapter between a routine and the call-back type: the routine
// needs neither an instance nor a class nor its own name.
TfsMethodCallbackEx Adapt(Variant (*call)(TfsMethodHelper&)) {
  // The pointer is captured by value because the returned call-back outlives this call.
  return [call](TObject*, const ClassDesc*, const std::string&, TfsMethodHelper& m) {
    return call(m);
  };
}

// In registration order.
const Routine kRoutines[] = {
    {"function IntToStr(i: Integer): String", Cat::Conv, sysrtti::CallIntToStr},
    {"function FloatToStr(e: Extended): String", Cat::Conv, sysrtti::CallFloatToStr},
    {"function DateToStr(e: Extended): String", Cat::Conv, sysrtti::CallDateToStr},
    {"function TimeToStr(e: Extended): String", Cat::Conv, sysrtti::CallTimeToStr},
    {"function DateTimeToStr(e: Extended): String", Cat::Conv, sysrtti::CallDateTimeToStr},
    {"function VarToStr(v: Variant): String", Cat::Conv, sysrtti::CallVarToStr},
    {"function StrToInt(s: String): Integer", Cat::Conv, sysrtti::CallStrToInt},
    {"function StrToInt64(s: String): Integer", Cat::Conv, sysrtti::CallStrToInt64},
    {"function StrToFloat(s: String): Extended", Cat::Conv, sysrtti::CallStrToFloat},
    {"function StrToDate(s: String): Extended", Cat::Conv, sysrtti::CallStrToDate},
    {"function StrToTime(s: String): Extended", Cat::Conv, sysrtti::CallStrToTime},
    {"function StrToDateTime(s: String): Extended", Cat::Conv, sysrtti::CallStrToDateTime},

    {"function Format(Fmt: String; Args: array): String", Cat::Format, sysrtti::CallFormat},
    {"function FormatFloat(Fmt: String; Value: Extended): String", Cat::Format,
     sysrtti::CallFormatFloat},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String", Cat::Format,
     sysrtti::CallFormatDateTime},
    {"function FormatMaskText(EditMask: string; Value: string): string", Cat::Format,
     sysrtti::CallFormatMaskText},

    {"function EncodeDate(Year, Month, Day: Word): TDateTime", Cat::Date, sysrtti::CallEncodeDate},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", Cat::Date,
     sysrtti::CallDecodeDate},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", Cat::Date, sysrtti::CallEncodeTime},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", Cat::Date,
     sysrtti::CallDecodeTime},
    {"function Date: TDateTime", Cat::Date, sysrtti::CallDate},
    {"function Time: TDateTime", Cat::Date, sysrtti::CallTime},
    {"function Now: TDateTime", Cat::Date, sysrtti::CallNow},
    {"function DayOfWeek(aDate: TDateTime): Integer", Cat::Date, sysrtti::CallDayOfWeek},
    {"function IsLeapYear(Year: Word): Boolean", Cat::Date, sysrtti::CallIsLeapYear},
    {"function DaysInMonth(nYear, nMonth: Integer): Integer", Cat::Date, sysrtti::CallDaysInMonth},

    {"function Length(s: Variant): Integer", Cat::Str, sysrtti::CallLength},
    {"function Copy(s: String; from, count: Integer): String", Cat::Str,
     sysrtti::CallCopy},
    {"function Pos(substr, s: String): Integer", Cat::Str, sysrtti::CallPos},
    {"procedure Delete(var s: String; from, count: Integer)", Cat::Str, sysrtti::CallDelete},
    {"procedure DeleteStr(var s: String; from, count: Integer)", Cat::Str,
     sysrtti::CallDelete},
    {"procedure Insert(s: String; var s2: String; pos: Integer)", Cat::Str,
     sysrtti::CallInsert},
    {"function Uppercase(s: String): String", Cat::Str, sysrtti::CallUppercase},
    {"function Lowercase(s: String): String", Cat::Str, sysrtti::CallLowercase},
    {"function Trim(s: String): String", Cat::Str, sysrtti::CallTrim},
    {"function NameCase(s: String): String", Cat::Str, sysrtti::CallNameCase},
    {"function CompareText(s, s1: String): Integer", Cat::Str, sysrtti::CallCompareText},
    {"function Chr(i: Integer): Char", Cat::Str, sysrtti::CallChr},
    {"function Ord(ch: Char): Integer", Cat::Str, sysrtti::CallOrd},
    {"procedure SetLength(var S: Variant; L: Integer)", Cat::Str, sysrtti::CallSetLength},

    {"function Round(e: Extended): Integer", Cat::Math, sysrtti::CallRound},
    {"function Trunc(e: Extended): Integer", Cat::Math, sysrtti::CallTrunc},
    {"function Int(e: Extended): Integer", Cat::Math, sysrtti::CallInt},
    {"function Frac(X: Extended): Extended", Cat::Math, sysrtti::CallFrac},
    {"function Sqrt(e: Extended): Extended", Cat::Math, sysrtti::CallSqrt},
    {"function Abs(e: Extended): Extended", Cat::Math, sysrtti::CallAbs},
    {"function Sin(e: Extended): Extended", Cat::Math, sysrtti::CallSin},
    {"function Cos(e: Extended): Extended", Cat::Math, sysrtti::CallCos},
    {"function ArcTan(X: Extended): Extended", Cat::Math, sysrtti::CallArcTan},
    {"function Tan(X: Extended): Extended", Cat::Math, sysrtti::CallTan},
    {"function Exp(X: Extended): Extended", Cat::Math, sysrtti::CallExp},
    {"function Ln(X: Extended): Extended", Cat::Math, sysrtti::CallLn},
    {"function Pi: Extended", Cat::Math, sysrtti::CallPi},

    {"procedure Inc(var i: Integer; incr: Integer = 1)", Cat::Other, sysrtti::CallInc},
    {"procedure Dec(var i: Integer; decr: Integer = 1)", Cat::Other, sysrtti::CallDec},
    {"procedure RaiseException(Param: String)", Cat::Other, sysrtti::CallRaiseException},
    {"procedure ShowMessage(Msg: Variant)", Cat::Other, sysrtti::CallShowMessage},
    {"procedure Randomize", Cat::Other, sysrtti::CallRandomize},
    {"function Random: Extended", Cat::Other, sysrtti::CallRandom},
    {"function ValidInt(cInt: String): Boolean", Cat::Other, sysrtti::CallValidInt},
    {"function ValidFloat(cFlt: String): Boolean", Cat::Other, sysrtti::CallValidFloat},
    {"function ValidDate(cDate: String): Boolean", Cat::Other, sysrtti::CallValidDate},
    {"function CreateOleObject(ClassName: String): Variant", Cat::Other, sysrtti::CallCreateOleObject},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", Cat::Other,
     sysrtti::CallVarArrayCreate},
    {"function VarType(V: Variant): Integer", Cat::Other, sysrtti::CallVarType},
};

}  // namespace

// The address of Make serves as the module's identity in the list, so a repeated call finds it and
// adds nothing.
void TfsSysFunctions::Register() {
  std::vector<TfsModuleClass>* classes = ModuleClasses();
  // Without a module list there is nothing to register in, and the call ends quietly.
  if (!classes) return;
  if (std::find(classes->begin(), classes->end(), &TfsSysFunctions::Make) == classes->end())
    AddModuleClassFirst(&TfsSysFunctions::Make);
}

// Making the object is all that is needed: the constructor declares everything into the script.
std::unique_ptr<TfsRTTIModule> TfsSysFunctions::Make(TfsScript& script) {
  return std::make_unique<TfsSysFunctions>(script);
}

// Must run before anything that names one of these types, such as the constants declared as
// Boolean or Variant.
void DeclareStandardTypes(TfsScript& script) {
  for (const TypeName& t : kTypes) script.DeclareType(t.name, t.type);
}

// The types come first, since the constants, helpers and variables after them refer to Boolean,
// Variant, Integer and String by name.
void DeclareBaseVocabulary(TfsScript& script) {
  DeclareStandardTypes(script);
  script.DeclareConstant("True", "Boolean", Variant(true));
  script.DeclareConstant("False", "Boolean", Variant(false));
  // nil is a Variant holding the number 0, whereas Null is the separate null variant; the two are
  // not the same value.
  script.DeclareConstant("nil", "Variant", Variant(0));
  script.DeclareConstant("Null", "Variant", Variant::Null());
  // s[i] on a string that is not a plain string variable, and a[i, j, k]
  // on a variant array of one to three dimensions.
  auto str = std::make_unique<TfsStringHelper>("__StringHelper", fvtChar, "");
  // One Integer index; the helper's result type is fvtChar, so indexing a string yields a single
  // character.
  str->Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  // The script takes over the helper here and the local pointer is empty afterwards, so its
  // parameters have to be appended before this line.
  script.AddItem("__StringHelper", std::move(str));
  auto arr = std::make_unique<TfsArrayHelper>("__ArrayHelper", fvtVariant, "");
  arr->Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  // The third argument is false for the first index and true for this one and the next. That makes
  // the later indices optional, so a[i], a[i, j] and a[i, j, k] all fit one helper.
  arr->Append(std::make_unique<TfsParamItem>("", false, true, "Integer", fvtInt));
  arr->Append(std::make_unique<TfsParamItem>("", false, true, "Integer", fvtInt));
  script.AddItem("__ArrayHelper", std::move(arr));
  // The try statement fills these in when an except part catches.
  script.DeclareVariable("ExceptionClassName", "String", Variant(""));
  // Both variables start as empty text, so a script can read them before any exception has been
  // caught.
  script.DeclareVariable("ExceptionMessage", "String", Variant(""));
}

// The order matters: the routine declarations name types such as Extended and TDateTime, and the
// type codes are declared as Integer, so the base vocabulary has to be in place first. The
// category strings are initialised before this body runs, which lets DeclareRoutines point at
// them.
TfsSysFunctions::TfsSysFunctions(TfsScript& script) : TfsRTTIModule(script) {
  DeclareBaseVocabulary(script);
  DeclareRoutines();
  DeclareVarTypeCodes();
}

// Turns each row of kRoutines into a method item of the script, in table order, with the category
// text that belongs to its Cat value.
void TfsSysFunctions::DeclareRoutines() {
  for (const Routine& r : kRoutines) {
    // Stays null unless a case below sets it, and it is dereferenced after the switch. A new Cat
    // value therefore needs its own case here.
    const std::string* category = nullptr;
    switch (r.category) {
      case Cat::Conv: category = &catConv; break;
      case Cat::Date: category = &catDate; break;
      case Cat::Format: category = &catFormat; break;
      case Cat::Math: category = &catMath; break;
      case Cat::Other: category = &catOther; break;
      case Cat::Str: category = &catStr; break;
    }
    // The returned item is kept just long enough to set the step sign below. The row's function
    // goes in through Adapt, which drops the instance, class and name that these routines do not
    // use.
    TfsMethodHelper* m = Script().DeclareModuleMethod(r.declaration, *category, "", Adapt(r.call));
    // Inc and Dec are recognised by function address, not by name, so changing the declaration
    // text does not affect this. They receive opposite signs; the other routines keep the default
    // stepSign.
    if (r.call == &sysrtti::CallInc) m->stepSign = 1;
    if (r.call == &sysrtti::CallDec) m->stepSign = -1;
  }
}

// Declares each code as an Integer constant, the same type that VarType is declared to return;
// varString, for example, becomes 256 (0x0100).
void TfsSysFunctions::DeclareVarTypeCodes() {
  for (const VarTypeCode& c : kVarTypeCodes)
    Script().DeclareConstant(c.name, "Integer", Variant(c.code));
}

}  // namespace kx
