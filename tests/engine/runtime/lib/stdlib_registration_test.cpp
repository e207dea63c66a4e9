// What the standard module puts into every script: its place in the
// module list, type names, constants, helpers, variables and routines.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/lib/fs_isysrtti.h"

namespace kx {
namespace {

class SysRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    TfsSysFunctions::Register();
    script.RegisterModules();
  }
  TfsScript script;
};

TEST_F(SysRegistration, ComesFirstInTheModuleList) {
  TfsSysFunctions::Register();  // a second call adds nothing
  std::vector<TfsModuleClass>* classes = ModuleClasses();
  ASSERT_NE(classes, nullptr);
  ASSERT_FALSE(classes->empty());
  EXPECT_EQ(classes->front(), &TfsSysFunctions::Make);
  EXPECT_EQ(std::count(classes->begin(), classes->end(), &TfsSysFunctions::Make), 1);
}

TEST_F(SysRegistration, TypeNamesAndTheirKinds) {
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
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->Type(), c.type) << c.name;
  }
}

TEST_F(SysRegistration, ConstantsAndVariables) {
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
  for (const auto& c : cases) {
    TfsCustomVariable* item = script.FindItem(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    ASSERT_EQ(item->Count(), c.params) << c.name;
    EXPECT_EQ(item->RequiredParamCount(), c.required) << c.name;
  }
}

TEST_F(SysRegistration, RoutinesCarryTheirCategoryAndDeclaration) {
  const struct {
    const char* name;
    const char* category;
    const char* declaration;
  } cases[] = {
      {"IntToStr", "ctConv", "function IntToStr(i: Integer): String"},
      {"VarToStr", "ctConv", "function VarToStr(v: Variant): String"},
      {"StrToInt64", "ctConv", "function StrToInt64(s: String): Integer"},
      {"Insert", "ctString", "procedure Insert(s: String; var s2: String; pos: Integer)"},
      {"Pi", "ctMath", "function Pi: Extended"},
      {"Inc", "ctOther", "procedure Inc(var i: Integer; incr: Integer = 1)"},
      {"VarArrayCreate", "ctOther",
       "function VarArrayCreate(Bounds: Array; Typ: Integer): Variant"},
  };
  for (const auto& c : cases) {
    auto* method = dynamic_cast<TfsMethodHelper*>(script.FindItem(c.name));
    ASSERT_NE(method, nullptr) << c.name;
    EXPECT_EQ(method->category, c.category) << c.name;
    EXPECT_EQ(method->Declaration(), c.declaration) << c.name;
    EXPECT_EQ(method->description, c.name) << c.name;
  }
}

}  // namespace
}  // namespace kx
