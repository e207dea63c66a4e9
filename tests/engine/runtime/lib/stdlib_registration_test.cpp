// What the standard module puts into every script: its place in the
// module list, type names, constants, helpers, variables and routines.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/lib/fs_isysrtti.h"

namespace kx {
namespace {

// Inspects the items that the standard module adds to a script, without compiling or running any
// script text. SetUp registers the module and lets a new TfsScript load the registered modules;
// the tests then look items up by name, or walk them by index where order matters. Names, kinds,
// declarations and order are compared exactly, so a change to the module's tables has to be
// matched here.
class SysRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module has to be in the list before RegisterModules runs, or the script would be filled
    // without it.
    TfsSysFunctions::Register();
    script.RegisterModules();
  }
  // GoogleTest builds a new fixture for each test, so items never carry over from one test to the
  // next.
  TfsScript script;
};

TEST_F(SysRegistration, ComesFirstInTheModuleList) {
  TfsSysFunctions::Register();  // a second call adds nothing
  std::vector<TfsModuleClass>* classes = ModuleClasses();
  // These two assertions stop the test early, because the code below dereferences the pointer and
  // calls front(), which is undefined on an empty vector.
  ASSERT_NE(classes, nullptr);
  ASSERT_FALSE(classes->empty());
  EXPECT_EQ(classes->front(), &TfsSysFunctions::Make);
  // SetUp has already registered the module, so the call above is at least the second, and the
  // count must still be 1.
  EXPECT_EQ(std::count(classes->begin(), classes->end(), &TfsSysFunctions::Make), 1);
}

TEST_F(SysRegistration, TypeNamesAndTheirKinds) {
  // Many script names map to few kinds: byte, TColor and Cardinal are all fvtInt, while Currency
  // and TDateTime are both fvtFloat. Pointer is held as a Variant.
  const struct {
    const char* name;
    TfsVarType type;
  } cases[] = {
      {"byte", fvtInt},         {"TColor", fvtInt},     {"Cardinal", fvtInt},
      {"Boolean", fvtBool},     {"Currency", fvtFloat}, {"TDateTime", fvtFloat},
      {"Char", fvtChar},        {"String", fvtString},  {"Pointer", fvtVariant},
      {"Array", fvtArray},      {"Constructor", fvtConstructor},
  };
  for (const auto& c : cases) {
    TfsCustomVariable* item = script.FindItem(c.name);
    // An unknown name gives a null item, so the test has to stop here before the item is used.
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->Type(), c.type) << c.name;
  }
}

TEST_F(SysRegistration, ConstantsAndVariables) {
  // nil and varEmpty are both the integer 0, whereas Null is a Variant of its own kind. The two
  // exception variables start as empty strings and are the entries here that are not read-only.
  const struct {
    const char* name;
    Variant value;
    bool readOnly;
  } cases[] = {
      {"True", Variant(true), true},       {"False", Variant(false), true},
      {"nil", Variant(0), true},           {"Null", Variant::Null(), true},
      {"varEmpty", Variant(0), true},      {"varUnknown", Variant(13), true},
      {"varShortInt", Variant(16), true},  {"varInt64", Variant(20), true},
      {"varStrArg", Variant(72), true},    {"varString", Variant(256), true},
      {"varAny", Variant(257), true},      {"varTypeMask", Variant(4095), true},
      {"varArray", Variant(8192), true},   {"varByRef", Variant(16384), true},
      {"ExceptionClassName", Variant(""), false},
      {"ExceptionMessage", Variant(""), false},
  };
  for (const auto& c : cases) {
    TfsCustomVariable* item = script.FindItem(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    Variant value = item->ReadValue();
    // The kind is compared as well as the text, because the text alone would not tell the integer
    // 0 from the string '0'.
    EXPECT_EQ(value.Type(), c.value.Type()) << c.name;
    EXPECT_EQ(VarToStr(value), VarToStr(c.value)) << c.name;
    EXPECT_EQ(item->IsReadOnly(), c.readOnly) << c.name;
  }
}

TEST_F(SysRegistration, IndexingHelpers) {
  const struct {
    const char* name;
    std::size_t params;
    std::size_t required;
  } cases[] = {{"__StringHelper", 1, 1}, {"__ArrayHelper", 3, 1}};
  // __ArrayHelper has three parameters but requires one, so one to three indexes fit the same
  // helper; __StringHelper takes exactly one.
  for (const auto& c : cases) {
    TfsCustomVariable* item = script.FindItem(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    ASSERT_EQ(item->Count(), c.params) << c.name;
    EXPECT_EQ(item->RequiredParamCount(), c.required) << c.name;
  }
}

TEST_F(SysRegistration, RoutinesCarryTheirCategoryAndDeclaration) {
  // The declaration is compared letter by letter, so spacing, letter case and default values
  // count: Inc must show "incr: Integer = 1", FormatMaskText keeps its small "string", and
  // StrToInt64 is declared as returning Integer.
  const struct {
    const char* name;
    const char* category;
    const char* declaration;
  } cases[] = {
      {"IntToStr", "ctConv", "function IntToStr(i: Integer): String"},
      {"VarToStr", "ctConv", "function VarToStr(v: Variant): String"},
      {"StrToInt64", "ctConv", "function StrToInt64(s: String): Integer"},
      {"DateToStr", "ctConv", "function DateToStr(e: Extended): String"},
      {"TimeToStr", "ctConv", "function TimeToStr(e: Extended): String"},
      {"DateTimeToStr", "ctConv", "function DateTimeToStr(e: Extended): String"},
      {"StrToFloat", "ctConv", "function StrToFloat(s: String): Extended"},
      {"StrToDate", "ctConv", "function StrToDate(s: String): Extended"},
      {"StrToTime", "ctConv", "function StrToTime(s: String): Extended"},
      {"StrToDateTime", "ctConv", "function StrToDateTime(s: String): Extended"},
      {"Format", "ctFormat", "function Format(Fmt: String; Args: array): String"},
      {"FormatFloat", "ctFormat", "function FormatFloat(Fmt: String; Value: Extended): String"},
      {"FormatDateTime", "ctFormat",
       "function FormatDateTime(Fmt: String; DateTime: TDateTime): String"},
      {"FormatMaskText", "ctFormat",
       "function FormatMaskText(EditMask: string; Value: string): string"},
      {"EncodeDate", "ctDate", "function EncodeDate(Year, Month, Day: Word): TDateTime"},
      {"DecodeDate", "ctDate", "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)"},
      {"EncodeTime", "ctDate", "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"},
      {"DecodeTime", "ctDate",
       "procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)"},
      {"Date", "ctDate", "function Date: TDateTime"},
      {"Time", "ctDate", "function Time: TDateTime"},
      {"Now", "ctDate", "function Now: TDateTime"},
      {"DayOfWeek", "ctDate", "function DayOfWeek(aDate: TDateTime): Integer"},
      {"IsLeapYear", "ctDate", "function IsLeapYear(Year: Word): Boolean"},
      {"DaysInMonth", "ctDate", "function DaysInMonth(nYear, nMonth: Integer): Integer"},
      {"ValidFloat", "ctOther", "function ValidFloat(cFlt: String): Boolean"},
      {"ValidDate", "ctOther", "function ValidDate(cDate: String): Boolean"},
      {"Insert", "ctString", "procedure Insert(s: String; var s2: String; pos: Integer)"},
      {"Pi", "ctMath", "function Pi: Extended"},
      {"Inc", "ctOther", "procedure Inc(var i: Integer; incr: Integer = 1)"},
      {"VarArrayCreate", "ctOther",
       "function VarArrayCreate(Bounds: Array; Typ: Integer): Variant"},
  };
  for (const auto& c : cases) {
    // The cast gives null both for a name that is not found and for an item of another class, so
    // the one assertion below covers both.
    auto* method = dynamic_cast<TfsMethodHelper*>(script.FindItem(c.name));
    ASSERT_NE(method, nullptr) << c.name;
    EXPECT_EQ(method->category, c.category) << c.name;
    EXPECT_EQ(method->Declaration(), c.declaration) << c.name;
    // The description is simply the routine's name, not a sentence about it.
    EXPECT_EQ(method->description, c.name) << c.name;
  }
}

// The 65 routines, in the order of their tables: conversion, formatting,
// dates, strings, mathematics, other.
TEST_F(SysRegistration, RoutinesInTheirOrder) {
  // Comparing vectors checks order and count as well as names, so a routine that is added, dropped
  // or moved between tables fails the test.
  const std::vector<std::string> expected = {
      "IntToStr", "FloatToStr", "DateToStr", "TimeToStr", "DateTimeToStr", "VarToStr", "StrToInt",
      "StrToInt64", "StrToFloat", "StrToDate", "StrToTime", "StrToDateTime", "Format", "FormatFloat",
      "FormatDateTime", "FormatMaskText", "EncodeDate", "DecodeDate", "EncodeTime", "DecodeTime",
      "Date", "Time", "Now", "DayOfWeek", "IsLeapYear", "DaysInMonth", "Length", "Copy", "Pos",
      "Delete", "DeleteStr", "Insert", "Uppercase", "Lowercase", "Trim", "NameCase", "CompareText",
      "Chr", "Ord", "SetLength", "Round", "Trunc", "Int", "Frac", "Sqrt", "Abs", "Sin", "Cos",
      "ArcTan", "Tan", "Exp", "Ln", "Pi", "Inc", "Dec", "RaiseException", "ShowMessage",
      "Randomize", "Random", "ValidInt", "ValidFloat", "ValidDate", "CreateOleObject",
      "VarArrayCreate", "VarType"};
  std::vector<std::string> names;
  // Walks the items in index order and keeps method helpers that have a category, which leaves out
  // types, constants and the indexing helpers. The null test comes before the category is read
  // because the cast fails for items of other classes.
  for (std::size_t i = 0; i < script.ItemCount(); ++i)
    if (auto* method = dynamic_cast<TfsMethodHelper*>(script.ItemAt(i)); method && !method->category.empty())
      names.push_back(method->Name());
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace kx
