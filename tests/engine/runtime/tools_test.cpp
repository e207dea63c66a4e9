// Declaration strings, literals, positions and argument records.
#include <gtest/gtest.h>

#include "engine/runtime/fs_ihelpers.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_itools.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/runtime_fixture.h"

namespace kx {
namespace {

// A null defValue means that no default value is expected; the test then compares the types of the
// defaults and leaves out the value comparison.
struct ParamExpect {
  const char* name;
  const char* typeName;
  TfsVarType type;
  bool isVar;
  bool optional;
  Variant defValue;
};

// Routines without a result, constructors included, are expected with an empty resultTypeName and
// the type fvtClass.
struct DeclCase {
  const char* text;
  const char* name;
  const char* resultTypeName;
  TfsVarType resultType;
  bool macro;
  std::vector<ParamExpect> params;
};

class DeclarationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::DeclareStandardTypes(script);
    // Must be declared before the parsing: the case "n: Integer = MaxCount" expects the default
    // 99, which can only come from this constant. The undeclared NoSuchName in another case leaves
    // its parameter required and without a default.
    script.DeclareConstant("MaxCount", "Integer", Variant(99));
  }
  // The test framework builds a new fixture for each test, so declarations made in one test do not
  // reach the next.
  TfsScript script;
};

// Each declaration is turned into a routine in two ways, by ParseDeclaration and by
// TfsMethodHelper, and both results must meet the same expectations. The cases also fix that a
// default in a group belongs to its last name: in "a, b: Integer = 5" only b is optional.
TEST_F(DeclarationTest, ParsesRoutinesAndParameterGroups) {
  const Variant null = Variant::Null();
  const std::vector<DeclCase> cases = {
      {"function DoAction(action: String; parameters: String): String;", "DoAction", "String",
       fvtString, false,
       {{"action", "String", fvtString, false, false, null},
        {"parameters", "String", fvtString, false, false, null}}},
      {"procedure Inc(var i: Integer; incr: Integer = 1)", "Inc", "", fvtClass, false,
       {{"i", "Integer", fvtInt, true, false, null},
        {"incr", "Integer", fvtInt, false, true, Variant(1)}}},
      {"procedure P(a, b: Integer = 5)", "P", "", fvtClass, false,
       {{"a", "Integer", fvtInt, false, false, null},
        {"b", "Integer", fvtInt, false, true, Variant(5)}}},
      {"FUNCTION Neg(const x: Extended = -2.5): Extended", "Neg", "Extended", fvtFloat, false,
       {{"x", "Extended", fvtFloat, false, true, Variant(-2.5)}}},
      {"function Pad(s: String = 'ab'; n: Integer = MaxCount): String", "Pad", "String",
       fvtString, false,
       {{"s", "String", fvtString, false, true, Variant("ab")},
        {"n", "Integer", fvtInt, false, true, Variant(99)}}},
      {"procedure Q(x: Integer = NoSuchName)", "Q", "", fvtClass, false,
       {{"x", "Integer", fvtInt, false, false, null}}},
      {"macro procedure Assert(Expr: Boolean)", "Assert", "", fvtClass, true,
       {{"Expr", "Boolean", fvtBool, false, false, null}}},
      {"macrofunction Check(Expr: Boolean): Boolean", "Check", "Boolean", fvtBool, true,
       {{"Expr", "Boolean", fvtBool, false, false, null}}},
      {"function Now: TDateTime", "Now", "TDateTime", fvtFloat, false, {}},
      {"procedure Free()", "Free", "", fvtClass, false, {}},
      {"constructor Create(AOwner: TComponent)", "Create", "", fvtClass, false,
       {{"AOwner", "TComponent", fvtClass, false, false, null}}},
      // The result type is the word behind the last ":", blanks and
      // comments skipped.
      {"function Tricky(a: Integer) : { the result } (* is *) Integer // here", "Tricky", "Integer", fvtInt,
       false, {{"a", "Integer", fvtInt, false, false, null}}},
  };
  // A registered routine (TfsMethodHelper) takes what the declaration
  // declares exactly as ParseDeclaration gives it.
  auto routines = [&script = script](const char* text) {
    // Filled by push_back because a braced list would have to copy its elements, and a unique_ptr
    // cannot be copied.
    std::vector<std::unique_ptr<TfsCustomVariable>> made;
    made.push_back(ParseDeclaration(text, script));
    made.push_back(std::make_unique<TfsMethodHelper>(text, &script));
    return made;
  };
  for (const DeclCase& c : cases) {
    for (const std::unique_ptr<TfsCustomVariable>& r : routines(c.text)) {
      // Both routines come from the same text, so the trace marks the one built by TfsMethodHelper
      // to tell their failures apart.
      SCOPED_TRACE(std::string(c.text) + (dynamic_cast<TfsMethodHelper*>(r.get()) ? " (method)" : ""));
      EXPECT_EQ(r->Name(), c.name);
      EXPECT_EQ(r->TypeName(), c.resultTypeName);
      EXPECT_EQ(r->Type(), c.resultType);
      EXPECT_EQ(r->IsMacro(), c.macro);
      // The loop below uses the expected index on the routine, so a wrong count must stop here.
      // ASSERT leaves the whole test, and later cases are then not run.
      ASSERT_EQ(r->Count(), c.params.size());
      for (std::size_t i = 0; i < c.params.size(); ++i) {
        const ParamExpect& e = c.params[i];
        TfsParamItem* p = r->Param(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Name(), e.name);
        EXPECT_EQ(p->TypeName(), e.typeName);
        EXPECT_EQ(p->Type(), e.type);
        EXPECT_EQ(p->IsVarParam(), e.isVar);
        EXPECT_EQ(p->IsOptional(), e.optional);
        // The type is compared even when no default is expected, which catches a default that
        // appears where none was declared.
        EXPECT_EQ(p->DefValue().Type(), e.defValue.Type()) << p->Name();
        if (!e.defValue.IsNull()) {
          EXPECT_EQ(p->DefValue(), e.defValue) << p->Name();
        }
      }
      // Counts the parameters without a default: 1 for Inc, where incr has one, and 0 for Pad,
      // where both have one.
      EXPECT_EQ(r->RequiredParamCount(),
                static_cast<std::size_t>(std::count_if(c.params.begin(), c.params.end(),
                                                       [](const ParamExpect& e) { return !e.optional; })));
    }
  }
}

// The texts break off or leave a gap at different places: before the name, inside the parameter
// list, at a type and at a default value. Both ways of building a routine must raise an Exception
// for each.
TEST_F(DeclarationTest, MalformedDeclarationsRaiseInsteadOfCrashing) {
  for (const char* text : {"", "function", "procedure P(", "procedure P(a Integer)",
                           "procedure P(a: )", "procedure P(a: Integer = )", "procedure P(,)",
                           "procedure P(a: Integer; "}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseDeclaration(text, script), Exception);
    // A routine registered with it reports it the same way.
    try {
      // The next line is reached only if the constructor returns. ADD_FAILURE records the failure
      // without throwing, so the handler below does not swallow it.
      TfsMethodHelper method(text, &script);
      ADD_FAILURE() << "no error for a broken declaration";
    } catch (const Exception& error) {
      // The message is the fixed prefix followed by the declaration unchanged; for the empty text
      // it is the prefix alone.
      EXPECT_EQ(error.Message(), std::string(runtime::msg::kBadDeclaration) + text);
    }
  }
}

TEST(LiteralTest, ConvertsTokenTexts) {
  struct Case {
    const char* text;
    VarType type;
    Variant value;
  };
  // The integer cases sit on the 32-bit limits: 2147483647 is the largest that stays varInteger,
  // and one more becomes varInt64, as does -2147483649 on the other side. $FFFFFFFF is read as
  // 4294967295 and not as -1, so it needs 64 bits too.
  const std::vector<Case> cases = {
      {"12", varInteger, Variant(12)},
      {"2147483647", varInteger, Variant(2147483647)},
      {"2147483648", varInt64, Variant::FromInt64(2147483648LL)},
      {"3000000000", varInt64, Variant::FromInt64(3000000000LL)},
      {"-2147483649", varInt64, Variant::FromInt64(-2147483649LL)},
      {"$FF", varInteger, Variant(255)},
      {"$FFFFFFFF", varInt64, Variant::FromInt64(4294967295LL)},
      {"1.5", varDouble, Variant(1.5)},
      {"2.5E3", varDouble, Variant(2500.0)},
      {"'abc'", varString, Variant("abc")},
      {"''", varString, Variant("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Variant v = LiteralToVariant(c.text);
    // Checked apart from the value, so that a right number in the wrong width is still reported.
    EXPECT_EQ(v.Type(), c.type);
    EXPECT_EQ(v, c.value);
  }
  // No text at all gives null, unlike the quoted '' above, which gives an empty string.
  EXPECT_TRUE(LiteralToVariant("").IsNull());
  // Trailing letters reject the whole literal; the leading 12 is not taken as a partial result.
  EXPECT_THROW(LiteralToVariant("12abc"), EConvertError);
}

TEST(SourcePosTest, SplitsLineAndColumn) {
  struct Case {
    const char* text;
    // A text that is not two numbers around a colon gives 0, 0. A lone "7" does not count as a
    // line number.
    int line, column;
  } cases[] = {{"12:5", 12, 5}, {"1:1", 1, 1}, {"", 0, 0}, {"7", 0, 0}, {"x:y", 0, 0}};
  for (const Case& c : cases) {
    TfsSourcePos p = ParseSourcePos(c.text);
    EXPECT_EQ(p.line, c.line) << c.text;
    EXPECT_EQ(p.column, c.column) << c.text;
  }
}

TEST(ArgRecordTest, VariantsBecomeRecordsAndBack) {
  // The elements cover one kind of record each, and then two that change on the way: the byte 200
  // and the null both become vtInteger. The constant is 1LL because shifting a 32-bit int by 40 is
  // undefined.
  Variant array = Variant::ArrayOf({Variant(7), Variant(2.5), Variant("text"), Variant(true),
                                    Variant::FromInt64(1LL << 40), Variant::FromByte(200),
                                    Variant::Null()});
  std::vector<TfsArgRecord> records = VariantToArgRecords(array);
  // Must hold before the loop, since kinds has exactly seven entries and is indexed by the number
  // of records.
  ASSERT_EQ(records.size(), 7u);
  const TfsArgRecord::Kind kinds[] = {TfsArgRecord::vtInteger, TfsArgRecord::vtExtended,
                                      TfsArgRecord::vtString,  TfsArgRecord::vtBoolean,
                                      TfsArgRecord::vtInt64,   TfsArgRecord::vtInteger,
                                      TfsArgRecord::vtInteger};
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].kind, kinds[i]) << i;
  EXPECT_EQ(ArgRecordToVariant(records[0]), Variant(7));
  EXPECT_EQ(ArgRecordToVariant(records[1]), Variant(2.5));
  EXPECT_EQ(ArgRecordToVariant(records[2]), Variant("text"));
  EXPECT_EQ(ArgRecordToVariant(records[3]), Variant(true));
  EXPECT_EQ(ArgRecordToVariant(records[4]), Variant::FromInt64(1LL << 40));
  // The byte type is lost on the round trip: 200 comes back as an ordinary integer.
  EXPECT_EQ(ArgRecordToVariant(records[5]), Variant(200));
  EXPECT_EQ(ArgRecordToVariant(records[6]), Variant(0));  // types without a record: 0

  Variant big = Variant::ArrayOf({Variant(std::string(300, 'x'))});
  EXPECT_EQ(VariantToArgRecords(big)[0].text.size(), 255u);  // short strings hold 255

  // The array above yields neither characters nor pointers, so these records are filled by hand. A
  // character becomes a string of length one, and a pointer becomes null.
  TfsArgRecord c;
  c.kind = TfsArgRecord::vtChar;
  c.character = 'q';
  EXPECT_EQ(ArgRecordToVariant(c), Variant("q"));
  TfsArgRecord p;
  p.kind = TfsArgRecord::vtPointer;
  EXPECT_TRUE(ArgRecordToVariant(p).IsNull());
}

// The enumeration is declared here so that TAlign is found as fvtEnum. A name that is not found
// gives fvtClass and no error, so a misspelt type name passes as a class.
TEST(TypeOfNameTest, ItemsDecideAndUnknownNamesAreClasses) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  s.DeclareEnum("TAlign", "alNone, alTop");
  EXPECT_EQ(TypeOfName("integer", s), fvtInt);
  EXPECT_EQ(TypeOfName("TDateTime", s), fvtFloat);
  EXPECT_EQ(TypeOfName("String", s), fvtString);
  EXPECT_EQ(TypeOfName("TAlign", s), fvtEnum);
  EXPECT_EQ(TypeOfName("TStringList", s), fvtClass);
}

}  // namespace
}  // namespace kx
