// Expressions: precedence, evaluation on the Variant with the integer
// lane, short-circuit Boolean operators, compile-time type rules, sets,
// "is", and the rewrites for compound assignments.
#include <gtest/gtest.h>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_idesignator.h"
#include "engine/runtime/fs_iexpression.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "tests/engine/runtime/runtime_fixture.h"
#include "tests/engine/runtime/test_classes.h"

namespace kx {
namespace {

using testing::Expr;
using testing::Tok;
using testing::Toks;

// Wraps one constant as a complete expression, the form that set elements and index arguments take
// in the tests below.
std::unique_ptr<TfsExpression> Const(TfsScript& s, Variant v) {
  return Expr(s, Toks(std::move(v)));
}

struct EvalCase {
  std::vector<std::string> tokens;  // numbers, 'strings', true/false, operators
  Variant value;
  TfsVarType type;
};

// Turns the case's words into tokens: numbers and quoted strings become
// constants, true/false Booleans, everything else an operator text.
std::vector<Tok> Words(const std::vector<std::string>& words) {
  std::vector<Tok> toks;
  for (const std::string& w : words) {
    if (w == "true" || w == "false") {
      toks.emplace_back(w == "true");
    } else if (w[0] == '\'' || std::isdigit(static_cast<unsigned char>(w.back()))) {
      // Testing the last character for a digit makes "-7" a number while a lone "-" stays an
      // operator. A word must not be empty, as its first and last characters are read.
      toks.emplace_back(LiteralToVariant(w));
    } else {
      toks.emplace_back(w);
    }
  }
  return toks;
}

TEST(ExpressionTest, PrecedenceAndOperators) {
  // Equal precedence runs left to right: 10 - 4 - 3 is 3, not 9, and 100 div 7 mod 4 is 14 mod 4,
  // which is 2. Results past 32 bits widen: 46341 * 46341 is 2147488281, above 2147483647, so the
  // value is held as Int64 while the expression's static type stays fvtInt.
  const std::vector<EvalCase> cases = {
      {{"2", "+", "3", "*", "4"}, Variant(14), fvtInt},
      {{"(", "2", "+", "3", ")", "*", "4"}, Variant(20), fvtInt},
      {{"10", "-", "4", "-", "3"}, Variant(3), fvtInt},
      {{"2", "*", "3", "+", "4", "*", "5"}, Variant(26), fvtInt},
      {{"(", "(", "1", "+", "2", ")", "*", "(", "3", "+", "4", ")", ")"}, Variant(21), fvtInt},
      {{"100", "div", "7", "mod", "4"}, Variant(2), fvtInt},
      {{"2", "-", "unminus", "3"}, Variant(5), fvtInt},
      {{"unminus", "3", "*", "2"}, Variant(-6), fvtInt},
      {{"not", "true", "=", "false"}, Variant(true), fvtBool},
      {{"1", "+", "2", "<", "4"}, Variant(true), fvtBool},
      {{"3", ">=", "3"}, Variant(true), fvtBool},
      {{"3", "<>", "3"}, Variant(false), fvtBool},
      {{"6", "and", "3"}, Variant(2), fvtInt},
      {{"6", "or", "3"}, Variant(7), fvtInt},
      {{"6", "xor", "3"}, Variant(5), fvtInt},
      {{"1", "shl", "4"}, Variant(16), fvtInt},
      {{"7", "/", "2"}, Variant(3.5), fvtFloat},
      {{"7", "div", "2"}, Variant(3), fvtInt},
      {{"-7", "mod", "3"}, Variant(-1), fvtInt},
      {{"1", "+", "0.5"}, Variant(1.5), fvtFloat},
      {{"'ab'", "+", "'cd'"}, Variant("abcd"), fvtString},
      {{"'ab'", "<", "'b'"}, Variant(true), fvtBool},
      {{"2147483647", "+", "1"}, Variant::FromInt64(2147483648LL), fvtInt},
      {{"46341", "*", "46341"}, Variant::FromInt64(2147488281LL), fvtInt},
      {{"unminus", "2147483648"}, Variant::FromInt64(-2147483648LL), fvtInt},
      {{"true", "and", "false", "or", "true"}, Variant(true), fvtBool},
      {{"'a'", "STRCAT", "'b'"}, Variant("ab"), fvtString},
  };
  TfsScript s;
  for (const EvalCase& c : cases) {
    std::string joined;
    for (const auto& t : c.tokens) joined += t + " ";
    SCOPED_TRACE(joined);
    std::string error;
    // The error text is checked before evaluation, so a case refused at build time shows its
    // reason in the output.
    auto e = Expr(s, Words(c.tokens), &error);
    EXPECT_EQ(error, "");
    Variant v = e->ReadValue();
    // The Variant's kind, its value and the expression's static type are three separate checks.
    // The second and third alone would not pin down whether a sum was widened to Int64.
    EXPECT_EQ(v.Type(), c.value.Type());
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(e->Type(), c.type);
  }
}

// Runs 8 values against 8 values under 8 operators, 512 expressions in all. The 32-bit and 64-bit
// limits provoke overflow, such as INT32_MAX + 7, zero provokes failing divisions, and 2.5 brings
// in operands that are not integers.
TEST(ExpressionTest, IntegerLaneAgreesWithTheVariantOperators) {
  // The lane must give exactly what the general operators give.
  const Variant values[] = {Variant(0),         Variant(7),         Variant(-3),
                            Variant(INT32_MAX), Variant(INT32_MIN), Variant::FromInt64(1LL << 40),
                            Variant::FromInt64(INT64_MAX), Variant(2.5)};
  const char* ops[] = {"+", "-", "*", "div", "mod", "<", "=", ">="};
  TfsScript s;
  for (const Variant& a : values) {
    for (const Variant& b : values) {
      for (const char* op : ops) {
        SCOPED_TRACE(DebugString(a) + " " + op + " " + DebugString(b));
        auto e = Expr(s, Toks(a, op, b));
        Variant expected;
        bool expectedThrows = false;
        // The expected result comes from the C++ operators on the same two Variants, so the test
        // holds no table of results. A throw is an expected outcome too, as for 7 div 0.
        try {
          std::string o = op;
          expected = o == "+"   ? a + b
                     : o == "-" ? a - b
                     : o == "*" ? a * b
                     : o == "div" ? IntDiv(a, b)
                     : o == "mod" ? Mod(a, b)
                     : o == "<" ? Variant(a < b)
                     : o == "=" ? Variant(a == b)
                                : Variant(a >= b);
        } catch (const Exception&) {
          expectedThrows = true;
        }
        // Where the general operator throws, the expression must throw as well. Only the base
        // class Exception is required, so the two sides may differ in the exact error class.
        if (expectedThrows) {
          EXPECT_THROW(e->ReadValue(), Exception);
        } else {
          Variant got = e->ReadValue();
          EXPECT_EQ(got.Type(), expected.Type());
          EXPECT_EQ(got, expected);
        }
      }
    }
  }
}

TEST(ExpressionTest, DivisionByZeroIsAScriptError) {
  TfsScript s;
  // "div" and "mod" must raise EDivByZero itself, while "/" need only raise some script Exception.
  EXPECT_THROW(Expr(s, Toks(1, "div", 0))->ReadValue(), EDivByZero);
  EXPECT_THROW(Expr(s, Toks(1, "mod", 0))->ReadValue(), EDivByZero);
  EXPECT_THROW(Expr(s, Toks(1, "/", 0))->ReadValue(), Exception);
}

TEST(ExpressionTest, BooleanAndOrEvaluateTheRightOnlyWhenNeeded) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  int calls = 0;
  auto f = std::make_unique<TfsMethodHelper>("function F: Boolean", &s);
  // Counting the calls is what shows whether the right operand ran. The value alone could not
  // tell, because "true or F" is true either way.
  f->onCall = [&calls](TObject*, const ClassDesc*, const std::string&, Variant&) {
    ++calls;
    return Variant(true);
  };
  // The raw pointer is taken before the move, since the script owns the routine afterwards and the
  // designators below still need it.
  TfsMethodHelper* fn = f.get();
  s.AddItem("F", std::move(f));
  struct Case {
    bool left;
    const char* op;
    int calls;
    bool value;
  } cases[] = {{false, "and", 0, false}, {true, "and", 1, true}, {true, "or", 0, true},
               {false, "or", 1, true}};
  for (const Case& c : cases) {
    calls = 0;
    // The left side is a constant and the right side calls F. With "false and F" the result is
    // settled and the count stays 0; with "true and F" the right side decides, so F runs once.
    auto e = Expr(s, Toks(c.left, c.op, testing::Dsgn(s, fn)));
    EXPECT_EQ(e->ReadValue(), Variant(c.value)) << c.left << c.op;
    // The count means something only after ReadValue above has run, so these two checks must keep
    // their order.
    EXPECT_EQ(calls, c.calls) << c.left << c.op;
  }
}

TEST(ExpressionTest, TypeErrorsReportTheFirstOffendingOperator) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  // TObject has to be declared before the variable "O", whose type name refers to it.
  s.DeclareClass(TObject::StaticClass(), "");
  TfsVariable* str = testing::AddVar(s, "S", fvtString);
  TfsVariable* obj = testing::AddVar(s, "O", fvtClass, "TObject");
  TfsVariable* v = testing::AddVar(s, "V", fvtVariant);
  struct Case {
    std::vector<Tok> toks;
    const char* error;  // position of the operator in error, "" for none
  };
  // Positions count tokens, not characters: "1:2" is the second token of the sequence. An empty
  // error means the expression must be accepted, as for S + 'b' or for a Variant operand, whose
  // type is known only at run time.
  std::vector<Case> cases;
  cases.push_back({Toks(Variant("a"), "+", 1), "1:2"});
  cases.push_back({Toks(1, "+", Variant("a")), "1:2"});
  cases.push_back({Toks(true, "+", 1), "1:2"});
  cases.push_back({Toks(true, "<", false), "1:2"});
  cases.push_back({Toks(true, "=", false), ""});
  cases.push_back({Toks(testing::Dsgn(s, str), "*", Variant("b")), "1:2"});
  cases.push_back({Toks(testing::Dsgn(s, str), "+", Variant("b")), ""});
  cases.push_back({Toks(testing::Dsgn(s, obj), "=", testing::Dsgn(s, obj)), ""});
  cases.push_back({Toks(testing::Dsgn(s, obj), "+", 1), "1:2"});
  cases.push_back({Toks(testing::Dsgn(s, v), "+", Variant("b")), ""});
  cases.push_back({Toks("not", Variant("x")), "1:1"});
  // Operators without operands are refused instead of evaluated.
  cases.push_back({Toks("*", 2), "1:1"});
  // A trailing operator is reported at its own place: in "2 -" the minus is token 2.
  cases.push_back({Toks(2, "-"), "1:2"});
  cases.push_back({Toks("not"), "1:1"});
  // Left subtree first: (true + 1) * ('a' - 'b') reports the first "+".
  cases.push_back({Toks("(", true, "+", 1, ")", "*", "(", Variant("a"), "-", Variant("b"), ")"),
                   "1:3"});
  for (Case& c : cases) {
    std::string error;
    // The tokens are moved out of the case, so each case can be built only once and the loop needs
    // a reference that is not const.
    auto e = Expr(s, std::move(c.toks), &error);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ExpressionTest, SetsAndMembership) {
  TfsScript s;
  // Builds the set [1, 3..5]; the nullptr entry marks the two neighbours as the ends of a range.
  // Each call makes a new set, so every expression gets one of its own.
  auto oneToFive = [&s] {
    return testing::Set(testing::ExprList(Const(s, Variant(1)), Const(s, Variant(3)), nullptr,
                                          Const(s, Variant(5))));
  };
  auto set = oneToFive();
  struct Case {
    int v;
    bool in;
  } cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {5, true}, {6, false}, {0, false}};
  for (const Case& c : cases) {
    // The same numbers go through HasMember directly and then through the "in" operator, so the
    // two routes must agree. 4 is a member only through the range, and 2 falls in the gap before
    // it.
    EXPECT_EQ(set->HasMember(Variant(c.v)), c.in) << c.v;
    auto e = Expr(s, Toks(c.v, "in", oneToFive()));
    EXPECT_EQ(e->ReadValue(), Variant(c.in)) << c.v;
    EXPECT_EQ(e->Type(), fvtBool);
  }
  // As an array the set has four elements, indexed 0 to 3, with Null at index 2 standing for the
  // range between 3 and 5.
  Variant array = set->ReadValue();
  ASSERT_EQ(array.HighBound(1), 3);
  EXPECT_TRUE(array.GetElement({2}).IsNull());

  // "in" against a Variant holding such an array reads the range markers.
  TfsVariable* held = testing::AddVar(s, "A", fvtVariant);
  held->WriteValue(array);
  // Repeating the cases on the stored array shows the range survives the trip through a variable:
  // 4 is still found although no element equals it.
  for (const Case& c : cases) {
    auto e = Expr(s, Toks(c.v, "in", testing::Dsgn(s, held)));
    EXPECT_EQ(e->ReadValue(), Variant(c.in)) << c.v;
  }
}

TEST(ExpressionTest, IsTestsTheClassOfAnObject) {
  TfsScript s;
  testing::DeclareStandardTypes(s);
  // Ancestors are declared first, as TThing names "TObject" as its parent. The returned class
  // variables serve as right operands of "is".
  TfsClassVariable* objCls = s.DeclareClass(TObject::StaticClass(), "");
  TfsClassVariable* thingCls = s.DeclareClass(testing::TThing::StaticClass(), "TObject");
  testing::TSubThing sub;
  TObject plain;
  TfsVariable* x = testing::AddVar(s, "X", fvtClass, "TObject");
  struct Case {
    ObjectHandle handle;
    TfsClassVariable* cls;
    bool is;
  } cases[] = {{sub.Handle(), thingCls, true},
               {sub.Handle(), objCls, true},
               {plain.Handle(), thingCls, false},
               {0, objCls, false}};
  for (const Case& c : cases) {
    // Only the handle changes between cases; the declared type of X stays TObject. The answer
    // therefore has to come from the object itself, and a nil handle, 0, gives false instead of an
    // error.
    x->WriteValue(Variant(c.handle));
    std::string error;
    auto e = Expr(s, Toks(testing::Dsgn(s, x), "is", testing::Dsgn(s, c.cls)), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(e->ReadValue(), Variant(c.is)) << c.handle;
  }
}

TEST(ExpressionTest, FoldsSelfAssignmentsIntoCompoundOperators) {
  TfsScript s;
  TfsVariable* x = testing::AddVar(s, "X", fvtInt);
  TfsVariable* str = testing::AddVar(s, "S", fvtString);
  TfsVariable* v = testing::AddVar(s, "V", fvtVariant);
  // Makes a new designator on every call, as each expression needs its own operand.
  auto dx = [&] { return testing::Dsgn(s, x); };
  struct Case {
    TfsVariable* target;
    std::vector<Tok> toks;
    const char* op;
  };
  // The operator is the one a compound assignment would use, and a blank means no folding. X + 1
  // and 1 + X both fold because addition commutes; 2 - X does not, as X -= 2 would compute
  // something else.
  std::vector<Case> cases;
  cases.push_back({x, Toks(dx(), "+", 1), "+"});
  cases.push_back({x, Toks(dx(), "-", 1), "-"});
  cases.push_back({x, Toks(dx(), "*", 2), "*"});
  cases.push_back({x, Toks(1, "+", dx()), "+"});
  cases.push_back({x, Toks(2, "*", dx()), "*"});
  cases.push_back({x, Toks(2, "-", dx()), " "});
  cases.push_back({x, Toks(dx(), "div", 2), " "});
  cases.push_back({x, Toks(dx()), " "});
  // Joining texts does not commute: with S = 'b', 'a' + S is 'ab' but S += 'a' would give 'ba'.
  // Only the form with S on the left folds.
  cases.push_back({str, Toks(Variant("a"), "+", testing::Dsgn(s, str)), " "});
  cases.push_back({str, Toks(testing::Dsgn(s, str), "+", Variant("a")), "+"});
  // A Variant may hold text at run time, so swapping the operands is refused although the constant
  // is a number.
  cases.push_back({v, Toks(1, "+", testing::Dsgn(s, v)), " "});
  for (Case& c : cases) {
    auto e = Expr(s, std::move(c.toks));
    // The target is a separate designator from the one inside the expression, so folding has to
    // recognise the same variable behind two different objects.
    auto target = testing::Dsgn(s, c.target);
    EXPECT_EQ(e->FoldSelfAssignment(*target), c.op);
  }
  // What is left after folding is the other operand only.
  x->WriteValue(Variant(10));
  // X + 5 with X = 10 would read 15. After folding the expression yields just 5, and adding it to
  // X is left to the assignment. Evaluating a folded expression as if it still held the full sum
  // would lose the variable's part.
  auto e = Expr(s, Toks(dx(), "+", 5));
  auto target = dx();
  e->FoldSelfAssignment(*target);
  EXPECT_EQ(e->ReadValue(), Variant(5));
}

// An operand that is a plain variable keeps the variable alone, and reads,
// writes and types as the path did; other paths keep their designator.
TEST(ExpressionTest, PlainVariableOperandsGoStraightToTheirVariable) {
  TfsScript s;
  TfsVariable* x = testing::AddVar(s, "X", fvtInt);
  TfsVariable* c = testing::AddVar(s, "C", fvtInt);
  c->SetReadOnly(true);
  x->WriteValue(Variant(7));
  auto e = Expr(s, Toks(testing::Dsgn(s, x)));
  auto* node = ObjectCast<TfsDesignatorNode>(e->Root());
  ASSERT_NE(node, nullptr);
  // No designator remains in the node. Reads, writes and the type check below therefore reach X
  // without walking a path.
  EXPECT_EQ(node->Designator(), nullptr);
  EXPECT_EQ(node->DirectTarget(), x);
  EXPECT_EQ(node->PlainVariable(), x);
  EXPECT_EQ(e->Type(), fvtInt);
  EXPECT_FALSE(e->IsReadOnly());
  EXPECT_EQ(e->ReadValue(), Variant(7));
  // The variable's own conversion still applies on this short route: the text "12" is stored as
  // the integer 12.
  e->WriteValue(Variant("12"));  // as a var argument's result: converted by the variable
  EXPECT_EQ(x->Value(), Variant(12));
  auto constant = Expr(s, Toks(testing::Dsgn(s, c)));
  EXPECT_TRUE(constant->IsReadOnly());
  // C was never written, so it still holds its initial 0. The write is dropped silently because
  // the read-only flag is honoured here too.
  constant->WriteValue(Variant(1));
  EXPECT_EQ(c->Value(), Variant(0));
  // Any other path keeps its designator (here a parameter, read in place).
  TfsParamItem param("P", false, false, "Integer", fvtInt);
  param.SetValue(Variant(3));
  // The addition puts the "+" node at the root, so the operand under test is its left child. A
  // null PlainVariable tells callers that the short route is not available.
  auto other = Expr(s, Toks(testing::Dsgn(s, &param), "+", 1));
  auto* left = ObjectCast<TfsDesignatorNode>(other->Root()->Left());
  ASSERT_NE(left, nullptr);
  EXPECT_NE(left->Designator(), nullptr);
  EXPECT_EQ(left->PlainVariable(), nullptr);
  EXPECT_EQ(other->ReadValue(), Variant(4));
}

TEST(DesignatorTest, CharactersAndElementsOfVariables) {
  TfsScript s;
  // The designator parts point at the variable and the helper without owning them, so both are
  // created first and outlive the designators.
  TfsStringVariable str("s", fvtString, "String");
  str.WriteValue(Variant("abc"));
  auto helper = std::make_unique<TfsStringHelper>("__StringHelper", fvtChar, "");
  helper->Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));

  auto d = std::make_unique<TfsDesignator>(&s);
  auto p0 = std::make_unique<TfsDesignatorItem>();
  p0->target = &str;
  auto p1 = std::make_unique<TfsDesignatorItem>();
  p1->target = helper.get();
  p1->Append(Const(s, Variant(2)));
  d->AddPart(std::move(p0));
  d->AddPart(std::move(p1));
  // The kind depends on the parts, so it is resolved after the last one is added and before
  // Specialise, which takes over the designator and returns the class suited to that kind.
  d->ResolveKind();
  EXPECT_EQ(d->Kind(), TfsDesignatorKind::StringChar);
  auto sd = TfsDesignator::Specialise(std::move(d));
  EXPECT_NE(dynamic_cast<TfsStringDesignator*>(sd.get()), nullptr);
  EXPECT_EQ(sd->ReadValue(), Variant("b"));
  // Only the first character of the written text is used: 'x' replaces character 2 of "abc",
  // giving "axc". The length does not change.
  sd->WriteValue(Variant("xyz"));
  EXPECT_EQ(str.ReadValue(), Variant("axc"));

  // An array variable with its helper: element access in place.
  TfsVariable arr("a", fvtArray, "Integer");
  // Assigns the array straight into the stored value, with bounds 1 to 3, and does not go through
  // WriteValue.
  arr.Value() = Variant::CreateArray({{1, 3}}, varVariant);
  TfsArrayHelper arrHelper("", fvtInt, "Integer");
  arrHelper.Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  arr.SetRefItem(&arrHelper);
  auto ad = std::make_unique<TfsDesignator>(&s);
  auto a0 = std::make_unique<TfsDesignatorItem>();
  a0->target = &arr;
  auto a1 = std::make_unique<TfsDesignatorItem>();
  a1->target = &arrHelper;
  a1->Append(Const(s, Variant(3)));
  ad->AddPart(std::move(a0));
  ad->AddPart(std::move(a1));
  ad->ResolveKind();
  EXPECT_EQ(ad->Kind(), TfsDesignatorKind::ArrayElement);
  auto specialised = TfsDesignator::Specialise(std::move(ad));
  // The element is checked in the variable first, then through the designator. A write that landed
  // in a copy of the array would fail the first check.
  specialised->WriteValue(Variant(9));
  EXPECT_EQ(arr.Value().GetElement({3}), Variant(9));
  EXPECT_EQ(specialised->ReadValue(), Variant(9));
  EXPECT_EQ(specialised->Type(), fvtInt);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// Random sequences of operands and operators, balanced or not, must build
// a tree that is either refused by CompleteTree or evaluates (or raises a
// script error): never a crash.
TEST(ExpressionTest, ArbitraryTokenSequencesNeverCrash) {
  const char* ops[] = {"+", "-", "*", "/", "div", "mod", "and", "or", "xor", "<", "=", "<>",
                       "not", "unminus", "(", ")", "in", "shl"};
  TfsScript s;
  // The fixed seed makes the 5000 sequences the same on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    // The unsigned product wraps at 32 bits by definition. The upper half is used because the low
    // bits of such a generator repeat after short cycles; the result is in 0 to n - 1, so n must
    // not be 0.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int evaluated = 0;
  for (int round = 0; round < 5000; ++round) {
    std::vector<Tok> toks;
    const std::uint32_t length = 1 + next(9);
    for (std::uint32_t i = 0; i < length; ++i) {
      // Operands and operators are equally likely, and operands run from 0 to 4, so divisions by
      // zero turn up as well.
      if (next(2) == 0) {
        toks.emplace_back(static_cast<int>(next(5)));
      } else {
        toks.emplace_back(ops[next(std::size(ops))]);
      }
    }
    std::string error;
    auto e = Expr(s, std::move(toks), &error);
    // A refused tree must not be evaluated, so the round ends here.
    if (!error.empty()) continue;
    try {
      e->ReadValue();
      // Reached only when the read returns normally. Script errors are accepted below, but an
      // exception of another type escapes and fails the test.
      ++evaluated;
    } catch (const Exception&) {
    }
  }
  // Keeps the test from passing emptily, as it would if the builder refused nearly all sequences.
  EXPECT_GT(evaluated, 100);
}

}  // namespace
}  // namespace kx
