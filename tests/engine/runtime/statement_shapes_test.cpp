// The statements chosen for the shapes scripts write most (MakeAssignment,
// MakeCallStatement) and the condition forms of if, while and repeat: each
// is compiled as a script compiles it, then run from the same starting
// values as the general way it stands for, which must end the same: the
// same values of the same kinds, or the same error with the same message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iproc.h"
#include "engine/runtime/fs_istatements.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

// Kinds an Integer variable may hold (it starts Null) and kinds a Variant
// may hold, around the edges of 32 bits.
const std::vector<Variant>& IntegerVariableValues() {
  static const std::vector<Variant> values = {Variant(7), Variant(0), Variant(INT32_MAX), Variant(INT32_MIN),
                                              Variant::Null(), Variant()};
  return values;
}

const std::vector<Variant>& AnyValues() {
  static const std::vector<Variant> values = {
      Variant(1),        Variant(-1),          Variant(INT32_MAX),      Variant(INT32_MIN),
      Variant(2),        Variant::FromInt64(std::int64_t{1} << 40),  Variant::FromInt64(INT64_MAX),
      Variant(2.5),      Variant("3"),         Variant("x"),            Variant(true),
      Variant(false),    Variant::Null(),      Variant()};
  return values;
}

class StatementShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TfsSysFunctions::Register();
    script.RegisterModules();
  }

  // Compiles `body` as the main block with v: Integer, w: Variant, a four
  // elements long array and b: Boolean.
  void Compile(const std::string& body) {
    const TfsCompileOutcome outcome = CompileScript(
        script, "var v: Integer; w: Variant; a: array[0..3] of Variant; b: Boolean;\nbegin\n" + body + "\nend.");
    ASSERT_TRUE(outcome.ok) << outcome.Describe();
  }
  TfsStatement& Statement(std::size_t i) { return *script.MainBlock().Statement(i); }

  void Start(const Variant& v, const Variant& w) {
    script.FindItem("v")->Value() = v;
    script.FindItem("w")->Value() = w;
    script.FindItem("b")->Value() = Variant::Null();
    Variant a = Variant::CreateArray({{0, 3}}, varVariant);
    for (std::int32_t i = 0; i <= 3; ++i) a.SetElement({i}, Variant(10 + i));
    script.FindItem("a")->Value() = a;
  }

  // What `run` left: every variable's value with its kind, or the error.
  std::string Outcome(const std::function<void()>& run) {
    try {
      run();
    } catch (const Exception& e) {
      return std::string(e.ClassName()) + ": " + e.Message();
    }
    std::string out = DebugString(script.FindItem("v")->Value()) + "; " +
                      DebugString(script.FindItem("w")->Value()) + "; " +
                      DebugString(script.FindItem("b")->Value()) + "; a =";
    const Variant& a = script.FindItem("a")->Value();
    for (std::int32_t i = 0; i <= 3; ++i) out += " " + DebugString(a.GetElement({i}));
    return out;
  }

  // Runs `fast` and `general` from every pair of starting values and
  // expects the same outcome.
  void ExpectSameAsGeneral(const std::vector<Variant>& vs, const std::vector<Variant>& ws,
                           const std::function<void()>& fast, const std::function<void()>& general) {
    for (const Variant& v : vs) {
      for (const Variant& w : ws) {
        SCOPED_TRACE("v = " + DebugString(v) + ", w = " + DebugString(w));
        Start(v, w);
        const std::string got = Outcome(fast);
        Start(v, w);
        EXPECT_EQ(got, Outcome(general));
      }
    }
  }

  // The general way of the class that the assignment `s` is a shape of.
  static void PerformGeneral(TfsAssignmentStmt& s) {
    if (auto* plus = dynamic_cast<TfsAssignPlusStmt*>(&s)) return plus->TfsAssignPlusStmt::Perform();
    if (auto* minus = dynamic_cast<TfsAssignMinusStmt*>(&s)) return minus->TfsAssignMinusStmt::Perform();
    if (auto* mul = dynamic_cast<TfsAssignMulStmt*>(&s)) return mul->TfsAssignMulStmt::Perform();
    s.TfsAssignmentStmt::Perform();
  }

  // Compiles `body`, expects statement i to be of the class shapes[i], and
  // each to end as its general way does from every pair of values.
  void ExpectShapesAgree(const std::string& body, const std::vector<const std::type_info*>& shapes,
                         const std::vector<Variant>& vs) {
    Compile(body);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      SCOPED_TRACE("statement " + std::to_string(i));
      auto& s = static_cast<TfsAssignmentStmt&>(Statement(i));
      ASSERT_EQ(typeid(s), *shapes[i]);
      ExpectSameAsGeneral(vs, AnyValues(), [&] { s.Perform(); }, [&] { PerformGeneral(s); });
    }
  }

  TfsScript script;
};

TEST_F(StatementShapeTest, IntegerStepsAgreeWithTheGeneralAssignment) {
  // The last one is folded: w + v is v + w.
  ExpectShapesAgree("v := v + w; v := v - w; v := v + 5; v := v - 1; v := w + v",
                    {&typeid(TfsIntAddStmt), &typeid(TfsIntSubStmt), &typeid(TfsIntAddStmt),
                     &typeid(TfsIntSubStmt), &typeid(TfsIntAddStmt)},
                    IntegerVariableValues());
  // The integer lane itself: 32-bit results in place, the edges raise.
  Start(Variant(INT32_MAX - 1), Variant(1));
  EXPECT_EQ(Outcome([&] { Statement(0).Perform(); }).substr(0, 18), "Integer 2147483647");
  Start(Variant(INT32_MAX), Variant(1));
  EXPECT_NE(Outcome([&] { Statement(0).Perform(); }).find("EVariantOverflowError"), std::string::npos);
}

TEST_F(StatementShapeTest, IntegerCombinationsAgreeWithTheGeneralAssignment) {
  ExpectShapesAgree("v := v + w * 3; v := v - (w mod 7); v := v * w; v := v + (v * v) mod 7",
                    {&typeid(TfsIntAddToStmt), &typeid(TfsIntSubFromStmt), &typeid(TfsIntMulByStmt),
                     &typeid(TfsIntAddToStmt)},
                    IntegerVariableValues());
  // A 64-bit operand whose product fits 32 bits goes back into the variable.
  Start(Variant(5), Variant::FromInt64(-4));
  Statement(2).Perform();
  EXPECT_EQ(script.FindItem("v")->Value().Type(), varInteger);
  EXPECT_EQ(script.FindItem("v")->Value(), Variant(-20));
}

TEST_F(StatementShapeTest, IntegerStoresAgreeWithTheGeneralAssignment) {
  const std::type_info* store = &typeid(TfsIntAssignStmt);
  ExpectShapesAgree("v := w; v := w * 2 + 1; v := a[2] + w; v := 7", {store, store, store, store},
                    IntegerVariableValues());
}

TEST_F(StatementShapeTest, AReadOnlyIntegerVariableStaysAsItIs) {
  Compile("v := v + 1; Inc(v); v := 9; v := v * v");
  script.FindItem("v")->SetReadOnly(true);
  for (std::size_t i = 0; i < 4; ++i) {
    Start(Variant(4), Variant());
    Statement(i).Perform();
    EXPECT_EQ(script.FindItem("v")->Value(), Variant(4)) << i;
  }
}

TEST_F(StatementShapeTest, ElementStoresAgreeWithTheGeneralAssignment) {
  // v is the index: inside and outside the bounds, and of other kinds.
  const std::type_info* store = &typeid(TfsStoreElementStmt);
  ExpectShapesAgree("a[v] := w; a[2] := w; a[v] := False; a[1] := 'text'", {store, store, store, store},
                    {Variant(0), Variant(3), Variant(4), Variant(-1), Variant::Null(), Variant("2"),
                     Variant(1.0), Variant::FromInt64(2)});
}

TEST_F(StatementShapeTest, AnElementStoreLeavesACopyOfTheArrayAlone) {
  Compile("a[v] := w");
  Start(Variant(1), Variant("new"));
  const Variant copy = script.FindItem("a")->Value();
  Statement(0).Perform();
  EXPECT_EQ(copy.GetElement({1}), Variant(11));
  EXPECT_EQ(script.FindItem("a")->Value().GetElement({1}), Variant("new"));
  // Not an array at all: the general way's error.
  script.FindItem("a")->Value() = Variant(5);
  std::string fast = Outcome([&] { Statement(0).Perform(); });
  script.FindItem("a")->Value() = Variant(5);
  EXPECT_EQ(fast, Outcome([&] { static_cast<TfsAssignmentStmt&>(Statement(0)).TfsAssignmentStmt::Perform(); }));
}

TEST_F(StatementShapeTest, IncAndDecAgreeWithTheLibraryRoutine) {
  Compile("Inc(v); Dec(v); Inc(v, w); Dec(v, w); Inc(w); Dec(w, v); Inc(a[v]); Dec(a[2], w)");
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("statement " + std::to_string(i));
    auto& s = static_cast<TfsCallStmt&>(Statement(i));
    ASSERT_EQ(typeid(s), typeid(TfsStepStmt));
    // The call statement's own way calls the routine of the standard module.
    ExpectSameAsGeneral(i >= 6 ? std::vector<Variant>{Variant(0), Variant(3), Variant(4)} : IntegerVariableValues(),
                        AnyValues(), [&] { s.Perform(); }, [&] { s.TfsCallStmt::Perform(); });
  }
  Start(Variant(INT32_MAX), Variant(1));
  EXPECT_EQ(Outcome([&] { Statement(0).Perform(); }).substr(0, 21), "EVariantOverflowError");
}

TEST_F(StatementShapeTest, AScriptsOwnIncIsCalledAsItIs) {
  Compile("Inc(v)");
  ASSERT_EQ(typeid(Statement(0)), typeid(TfsStepStmt));
  TfsScript own;
  TfsSysFunctions::Register();
  own.RegisterModules();
  const TfsCompileOutcome outcome = CompileScript(own,
                                                  "var v: Integer;\n"
                                                  "procedure P;\n"
                                                  "  procedure Inc(var i: Integer);\n"
                                                  "  begin i := i * 10 end;\n"
                                                  "begin Inc(v) end;\n"
                                                  "begin v := 2; P end.");
  ASSERT_TRUE(outcome.ok) << outcome.Describe();
  auto* p = ObjectCast<TfsProcVariable>(own.FindItem("P"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(typeid(*p->Prog().MainBlock().Statement(0)), typeid(TfsCallStmt));
  own.RunMain();
  EXPECT_EQ(own.FindItem("v")->Value(), Variant(20));
}

TEST_F(StatementShapeTest, ConditionFormsAgreeWithTheGeneralCondition) {
  Compile("if v <= w then b := True; if v < 3 then b := True; if w = v then b := True;\n"
          "if v > w then b := True; if v >= w then b := True; if w <> 4 then b := True;\n"
          "if a[v] then b := True; if a[2] then b := True;\n"
          "while v < w do v := v + 1; repeat v := v + 1 until v > w");
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE("statement " + std::to_string(i));
    const TfsConditionForm* form;
    TfsExpressionNode* condition;
    if (i < 8) {
      auto& s = static_cast<TfsIfStmt&>(Statement(i));
      form = &s.ConditionForm();
      condition = s.ConditionRoot();
    } else if (i == 8) {
      auto& s = static_cast<TfsWhileStmt&>(Statement(i));
      form = &s.ConditionForm();
      condition = s.ConditionRoot();
    } else {
      auto& s = static_cast<TfsRepeatStmt&>(Statement(i));
      form = &s.ConditionForm();
      condition = s.ConditionRoot();
    }
    ASSERT_FALSE(form->IsGeneral());
    auto answer = [&](bool fast) {
      try {
        return std::string(fast ? (form->Eval(condition) ? "true" : "false")
                                : (condition->EvalCondition() ? "true" : "false"));
      } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
      }
    };
    std::vector<Variant> vs = IntegerVariableValues();
    if (i == 6) vs = {Variant(0), Variant(3), Variant(4), Variant::Null(), Variant("1")};
    for (const Variant& v : vs) {
      for (const Variant& w : AnyValues()) {
        SCOPED_TRACE("v = " + DebugString(v) + ", w = " + DebugString(w));
        Start(v, w);
        // Elements that are no Booleans: texts, numbers, Null.
        script.FindItem("a")->Value().SetElement({0}, w);
        script.FindItem("a")->Value().SetElement({2}, w);
        EXPECT_EQ(answer(true), answer(false));
      }
    }
  }
}

TEST_F(StatementShapeTest, OtherConditionsAreReadTheGeneralWay) {
  Compile("if v + 1 < w then b := True; if b then b := False; while a[v + 1] do v := v + 1");
  EXPECT_TRUE(static_cast<TfsIfStmt&>(Statement(0)).ConditionForm().IsGeneral());
  EXPECT_TRUE(static_cast<TfsIfStmt&>(Statement(1)).ConditionForm().IsGeneral());
  EXPECT_TRUE(static_cast<TfsWhileStmt&>(Statement(2)).ConditionForm().IsGeneral());
}

TEST_F(StatementShapeTest, ValueHooksKeepTheGeneralWay) {
  // A hook on every variable: reading w gives 100 whatever it holds, so no
  // shape may read the stored values.
  TfsScript hooked;
  TfsSysFunctions::Register();
  hooked.RegisterModules();
  hooked.OnGetVarValue = [](const std::string& name, TfsVarType, const Variant&) {
    return name == "w" || name == "W" ? Variant(100) : Variant::Null();
  };
  const TfsCompileOutcome outcome = CompileScript(
      hooked, "var v: Integer; w: Variant;\nbegin\nw := 1; v := 0; v := v + w; Inc(v, w);\n"
              "if v < w then v := v - 1\nend.");
  ASSERT_TRUE(outcome.ok) << outcome.Describe();
  EXPECT_EQ(typeid(*hooked.MainBlock().Statement(2)), typeid(TfsAssignPlusStmt));
  EXPECT_TRUE(static_cast<TfsIfStmt*>(hooked.MainBlock().Statement(4))->ConditionForm().IsGeneral());
  hooked.RunMain();
  EXPECT_EQ(hooked.FindItem("v")->Value(), Variant(200));
}

}  // namespace
}  // namespace kx
