// Statements and routine calls: flags, loops, exceptions, recursion, var
// parameters, deep recursion and stop requests. Programs are built as the
// compiler builds them.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <thread>

#include "engine/runtime/fs_ithread.h"
#include "platform/exceptions.h"
#include "tests/engine/runtime/runtime_fixture.h"
#include "tests/support/sanitizer.h"

namespace kx {
namespace {

using testing::Assign;
using testing::CallStmt;
using testing::Dsgn;
using testing::Expr;
using testing::ExprList;
using testing::Toks;

// Builds small programs as statement trees, runs them and compares what Print collected in one
// string. The helpers take the scope a statement belongs to: s for the main program, or a
// routine's Prog() for its body. A tree is complete before it is moved into its block, so a test
// that needs a statement later keeps a raw pointer to it.
class StatementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::DeclareStandardTypes(s);
    print = testing::DeclarePrint(s, out);
  }

  // Print(tokens...) as a call statement in `scope`.
  template <class... T>
  std::unique_ptr<TfsCallStmt> Print(TfsScript& scope, T&&... toks) {
    // All tokens form one expression and therefore one argument: Print(s, 1, "div", 0) prints the
    // result of 1 div 0. A bare string is an operator, so a text to print has to be wrapped in a
    // Variant.
    return CallStmt(scope, Dsgn(scope, print, ExprList(Expr(scope, Toks(std::forward<T>(toks)...)))));
  }

  std::unique_ptr<TfsForStmt> For(TfsScript& scope, TfsVariable* v, int from, int to, bool down) {
    auto f = std::make_unique<TfsForStmt>(&scope, "1:1", "");
    f->variable = v;
    f->beginValue = Expr(scope, Toks(from));
    f->endValue = Expr(scope, Toks(to));
    f->down = down;
    return f;
  }

  template <class C>
  std::unique_ptr<TfsIfStmt> If(TfsScript& scope, C cond) {
    auto i = std::make_unique<TfsIfStmt>(&scope, "1:1", "");
    i->condition = Expr(scope, std::move(cond));
    // Preparation works on the condition just set, so it has to follow the assignment; the while,
    // repeat and case statements below keep the same order.
    i->PrepareCondition();
    return i;
  }

  TfsProcVariable* Routine(const std::string& name, bool isFunc, TfsVarType type = fvtInt,
                           const std::string& typeName = "Integer") {
    auto p = std::make_unique<TfsProcVariable>(name, isFunc, &s, typeName, type);
    // The pointer is taken before the move, because the item belongs to s afterwards. Callers use
    // it to add parameters and fill the body.
    TfsProcVariable* raw = p.get();
    s.AddItem(name, std::move(p));
    return raw;
  }

  TfsParamItem* Param(TfsProcVariable* r, const std::string& name, bool isVar = false) {
    return r->AddParam(std::make_unique<TfsParamItem>(name, isVar, false, "Integer", fvtInt));
  }

  // Runs the main block through RunOnScriptStack, while some tests call RunMain or Perform
  // directly on the test's own stack.
  void Run() { RunOnScriptStack([this] { s.RunMain(); }); }

  TfsScript s;
  TfsMethodHelper* print = nullptr;
  // Receives the text of Print, one line for each call; a test that runs several cases clears it
  // between them.
  std::string out;
};

// In the fourth case the body prints i and then sets it to 100. The next pass still prints 2 and
// then 3, so the loop counts apart from the variable, and the 100 of the last pass is what
// remains.
TEST_F(StatementTest, ForLoopsFixTheirPassCountAtEntry) {
  struct Case {
    int from, to;
    bool down;
    bool assignInBody;
    const char* printed;
    int after;
  } cases[] = {
      {3, 1, false, false, "", 77},          // empty: the variable is not touched
      {1, 3, false, false, "1\n2\n3\n", 3},  // the last value used stays
      {3, 1, true, false, "3\n2\n1\n", 1},
      {1, 3, false, true, "1\n2\n3\n", 100},  // the body's assignment changes no pass
      {5, 5, true, false, "5\n", 5},
  };
  for (const Case& c : cases) {
    // Each case gets its own scope, with its own i and Print, so nothing is left over from the
    // case before.
    TfsScript scope;
    testing::DeclareStandardTypes(scope);
    out.clear();
    TfsMethodHelper* p = testing::DeclarePrint(scope, out);
    TfsVariable* i = testing::AddVar(scope, "i", fvtInt);
    // 77 lies outside all the ranges, so an empty loop that wrote its start value would show up.
    i->WriteValue(Variant(77));
    auto loop = For(scope, i, c.from, c.to, c.down);
    loop->Add(CallStmt(scope, Dsgn(scope, p, ExprList(Expr(scope, Toks(Dsgn(scope, i)))))));
    if (c.assignInBody) loop->Add(Assign(scope, Dsgn(scope, i), Expr(scope, Toks(100))));
    scope.MainBlock().Add(std::move(loop));
    scope.RunMain();
    EXPECT_EQ(out, c.printed) << c.from << ".." << c.to;
    EXPECT_EQ(i->Value(), Variant(c.after)) << c.from << ".." << c.to;
  }
}

// The inner loop breaks at j = 2, giving 1 * 10 + 2 = 12 and then 22 because the outer loop goes
// on. The repeat loop starts from that j = 2: at 3 continue skips Print but still reaches the
// until test, then 4 and 5 are printed and 5 >= 5 ends it.
TEST_F(StatementTest, BreakLeavesOnlyTheInnermostLoopAndContinueSkipsToTheTest) {
  // for i := 1 to 2 do begin j := 0; while true do begin j := j + 1; if j = 2 then break; end;
  //   Print(i * 10 + j) end;
  TfsVariable* i = testing::AddVar(s, "i", fvtInt);
  TfsVariable* j = testing::AddVar(s, "j", fvtInt);
  auto outer = For(s, i, 1, 2, false);
  outer->Add(Assign(s, Dsgn(s, j), Expr(s, Toks(0))));
  auto loop = std::make_unique<TfsWhileStmt>(&s, "1:1", "");
  loop->condition = Expr(s, Toks(true));
  loop->PrepareCondition();
  loop->Add(Assign(s, Dsgn(s, j), Expr(s, Toks(Dsgn(s, j), "+", 1))));
  auto stop = If(s, Toks(Dsgn(s, j), "=", 2));
  stop->Add(std::make_unique<TfsBreakStmt>(&s, "1:1", ""));
  loop->Add(std::move(stop));
  outer->Add(std::move(loop));
  outer->Add(Print(s, Dsgn(s, i), "*", 10, "+", Dsgn(s, j)));
  s.MainBlock().Add(std::move(outer));

  // repeat j := j + 1; if j < 4 then continue; Print(j) until j >= 5;
  auto rep = std::make_unique<TfsRepeatStmt>(&s, "1:1", "");
  rep->condition = Expr(s, Toks(Dsgn(s, j), ">=", 5));
  rep->PrepareCondition();
  rep->Add(Assign(s, Dsgn(s, j), Expr(s, Toks(Dsgn(s, j), "+", 1))));
  auto skip = If(s, Toks(Dsgn(s, j), "<", 4));
  skip->Add(std::make_unique<TfsContinueStmt>(&s, "1:1", ""));
  rep->Add(std::move(skip));
  rep->Add(Print(s, Dsgn(s, j)));
  s.MainBlock().Add(std::move(rep));
  s.MainBlock().Add(Print(s, Variant("end")));

  Run();
  EXPECT_EQ(out, "12\n22\n4\n5\nend\n");
  // The loops must have used up both requests; one left standing would show that it had travelled
  // past its own loop.
  EXPECT_FALSE(s.BreakFlag());
  EXPECT_FALSE(s.ContinueFlag());
}

// The exit skips the rest of the try part and the statement after the try, but not the finally
// branch. The caller's loop makes its second pass, so the request ends with the routine.
TEST_F(StatementTest, ExitEndsOnlyTheRoutineAndFinallyStillRuns) {
  // procedure P; begin try Print('in'); exit; Print('never') finally Print('finally') end;
  //   Print('never') end;
  TfsProcVariable* p = Routine("P", false);
  TfsScript& l = p->Prog();
  auto t = std::make_unique<TfsTryStmt>(&l, "1:1", "");
  t->Add(Print(l, Variant("in")));
  t->Add(std::make_unique<TfsExitStmt>(&l, "1:1", ""));
  t->Add(Print(l, Variant("never")));
  // With isExcept left unset, exceptStmt is the finally branch; the tests that set it use the same
  // block as the handler.
  t->exceptStmt->Add(Print(l, Variant("finally")));
  l.MainBlock().Add(std::move(t));
  l.MainBlock().Add(Print(l, Variant("never")));
  // for i := 1 to 2 do P; Print('done')
  TfsVariable* i = testing::AddVar(s, "i", fvtInt);
  auto loop = For(s, i, 1, 2, false);
  loop->Add(CallStmt(s, Dsgn(s, p)));
  s.MainBlock().Add(std::move(loop));
  s.MainBlock().Add(Print(s, Variant("done")));
  Run();
  EXPECT_EQ(out, "in\nfinally\nin\nfinally\ndone\n");
}

// The finally branch runs while the break is still pending. Two statements are needed there: with
// only one, a branch cut short after its first statement would go unnoticed. The break then takes
// effect, so only pass 1 is printed.
TEST_F(StatementTest, BreakInsideTryFinallyRunsTheWholeFinallyBranch) {
  // for i := 1 to 3 do try Print(i); break finally Print('a'); Print('b') end; Print('after')
  TfsVariable* i = testing::AddVar(s, "i", fvtInt);
  auto loop = For(s, i, 1, 3, false);
  auto t = std::make_unique<TfsTryStmt>(&s, "1:1", "");
  t->Add(Print(s, Dsgn(s, i)));
  t->Add(std::make_unique<TfsBreakStmt>(&s, "1:1", ""));
  t->exceptStmt->Add(Print(s, Variant("a")));
  t->exceptStmt->Add(Print(s, Variant("b")));
  loop->Add(std::move(t));
  s.MainBlock().Add(std::move(loop));
  s.MainBlock().Add(Print(s, Variant("after")));
  Run();
  EXPECT_EQ(out, "1\na\nb\nafter\n");
}

TEST_F(StatementTest, TryExceptRecordsTheErrorAndOtherErrorsLeaveTheRun) {
  // try Print('x'); Print(1 div 0); Print('never') except Print(ExceptionClassName);
  //   Print(ExceptionMessage) end
  auto t = std::make_unique<TfsTryStmt>(&s, "1:1", "");
  t->isExcept = true;
  t->Add(Print(s, Variant("x")));
  t->Add(Print(s, 1, "div", 0));
  t->Add(Print(s, Variant("never")));
  s.MainBlock().Add(std::move(t));
  Run();
  EXPECT_EQ(out, "x\n");  // the handler branch is still empty
  // The handled error can still be read from these script variables after the run.
  ASSERT_NE(s.FindItem("ExceptionClassName"), nullptr);
  EXPECT_EQ(s.FindItem("ExceptionClassName")->ReadValue(), Variant("EDivByZero"));
  EXPECT_EQ(s.FindItem("ExceptionMessage")->ReadValue(), Variant("Division by zero"));

  // Here no try surrounds the assignment, so the failed conversion of "abc" to an Integer leaves
  // RunMain as an exception. The running state has to be reset on that way out too.
  TfsScript bare;
  auto assign = Assign(bare, Dsgn(bare, testing::AddVar(bare, "v", fvtInt)),
                       Expr(bare, Toks(Variant("abc"))));
  bare.MainBlock().Add(std::move(assign));
  EXPECT_THROW(bare.RunMain(), Exception);
  EXPECT_FALSE(bare.IsRunning());
}

TEST_F(StatementTest, CaseRunsTheFirstMatchingSelectorOrElse) {
  TfsVariable* x = testing::AddVar(s, "x", fvtInt);
  auto c = std::make_unique<TfsCaseStmt>(&s, "1:1", "");
  c->condition = Expr(s, Toks(Dsgn(s, x)));
  c->PrepareCondition();
  auto low = std::make_unique<TfsCaseSelector>(&s, "1:1", "");
  // A null entry joins its neighbours into a range, so this set is 1..3, while the set of the
  // second selector lists 5 and 2 as single values. The value 2 is in both sets and must choose
  // "low", the selector added first.
  low->setExpression = testing::Set(ExprList(Expr(s, Toks(1)), nullptr, Expr(s, Toks(3))));
  low->Add(Print(s, Variant("low")));
  auto five = std::make_unique<TfsCaseSelector>(&s, "1:1", "");
  five->setExpression = testing::Set(ExprList(Expr(s, Toks(5)), Expr(s, Toks(2))));
  five->Add(Print(s, Variant("five")));
  c->Add(std::move(low));
  c->Add(std::move(five));
  c->elseStmt->Add(Print(s, Variant("else")));
  // The block takes ownership below, and the loop performs this one statement again for each value
  // of x.
  TfsCaseStmt* raw = c.get();
  s.MainBlock().Add(std::move(c));
  struct Case {
    int x;
    const char* printed;
  } cases[] = {{2, "low\n"}, {5, "five\n"}, {4, "else\n"}, {0, "else\n"}};
  for (const Case& k : cases) {
    out.clear();
    x->WriteValue(Variant(k.x));
    raw->Perform();
    EXPECT_EQ(out, k.printed) << k.x;
  }
}

// The recursive call is the left operand, so k is read only after the inner calls have stored
// their own values in it. For Fact(5) k must be 5 again at that point; if the inner value stayed,
// the product would be wrong.
TEST_F(StatementTest, RecursionSeesItsOwnLocalsAfterInnerCalls) {
  // function Fact(n: Integer): Integer; var k: Integer;
  // begin k := n; if n <= 1 then Result := 1 else Result := Fact(n - 1) * k end;
  TfsProcVariable* fact = Routine("Fact", true);
  TfsParamItem* n = Param(fact, "n");
  TfsScript& l = fact->Prog();
  TfsVariable* k = testing::AddVar(l, "k", fvtInt);
  TfsCustomVariable* result = l.FindOwnItem("Result");
  l.MainBlock().Add(Assign(l, Dsgn(l, k), Expr(l, Toks(Dsgn(l, n)))));
  auto branch = If(l, Toks(Dsgn(l, n), "<=", 1));
  branch->Add(Assign(l, Dsgn(l, result), Expr(l, Toks(1))));
  branch->elseStmt->Add(Assign(
      l, Dsgn(l, result),
      Expr(l, Toks(Dsgn(l, fact, ExprList(Expr(l, Toks(Dsgn(l, n), "-", 1)))), "*", Dsgn(l, k)))));
  l.MainBlock().Add(std::move(branch));
  // 12! = 479001600 is the largest factorial that fits a 32-bit integer; 13! would overflow both
  // the script's result and the expected value computed here.
  for (int v : {1, 5, 10, 12}) {
    int expected = 1;
    for (int f = 2; f <= v; ++f) expected *= f;
    // The routine was declared as "Fact"; the lower-case name shows that the lookup ignores case.
    EXPECT_EQ(s.CallScriptFunction("fact", Variant::ArrayOf({Variant(v)})), Variant(expected)) << v;
  }
  EXPECT_FALSE(fact->Executing());
  EXPECT_TRUE(s.CallScriptFunction("Print", Variant::ArrayOf({Variant(1)})).IsNull());
  EXPECT_EQ(out, "");  // a native routine is no script routine: nothing ran
}

// A new call doesn't clear the locals: the first call makes c 1, and the second starts from that 1
// and prints 2.
TEST_F(StatementTest, LocalsKeepTheirValuesBetweenCalls) {
  // procedure Counter; var c: Integer; begin c := c + 1; Print(c) end;
  TfsProcVariable* counter = Routine("Counter", false);
  TfsScript& l = counter->Prog();
  TfsVariable* c = testing::AddVar(l, "c", fvtInt);
  l.MainBlock().Add(Assign(l, Dsgn(l, c), Expr(l, Toks(Dsgn(l, c), "+", 1))));
  l.MainBlock().Add(Print(l, Dsgn(l, c)));
  s.CallScriptFunction("Counter", Variant());
  s.CallScriptFunction("Counter", Variant());
  EXPECT_EQ(out, "1\n2\n");
}

// The innermost call, with n = 0, stores 42, and each of the three levels above adds 1, so g ends
// as 45. Every level passes its own loc to the same routine, so the result has to arrive in the
// caller's loc and survive the return of the callee.
TEST_F(StatementTest, VarArgumentsReceiveTheResultAlsoWhenTheyAreLocalsOfARecursiveRoutine) {
  // procedure R(n: Integer; var res: Integer); var loc: Integer;
  // begin if n = 0 then res := 42 else begin R(n - 1, loc); res := loc + 1 end end;
  TfsProcVariable* r = Routine("R", false);
  TfsParamItem* n = Param(r, "n");
  TfsParamItem* res = Param(r, "res", true);
  TfsScript& l = r->Prog();
  TfsVariable* loc = testing::AddVar(l, "loc", fvtInt);
  auto branch = If(l, Toks(Dsgn(l, n), "=", 0));
  branch->Add(Assign(l, Dsgn(l, res), Expr(l, Toks(42))));
  branch->elseStmt->Add(CallStmt(
      l, Dsgn(l, r, ExprList(Expr(l, Toks(Dsgn(l, n), "-", 1)), Expr(l, Toks(Dsgn(l, loc)))))));
  branch->elseStmt->Add(Assign(l, Dsgn(l, res), Expr(l, Toks(Dsgn(l, loc), "+", 1))));
  l.MainBlock().Add(std::move(branch));
  // g := 0; R(3, g); Print(g)
  TfsVariable* g = testing::AddVar(s, "g", fvtInt);
  s.MainBlock().Add(CallStmt(s, Dsgn(s, r, ExprList(Expr(s, Toks(3)), Expr(s, Toks(Dsgn(s, g)))))));
  s.MainBlock().Add(Print(s, Dsgn(s, g)));
  Run();
  EXPECT_EQ(out, "45\n");
}

TEST_F(StatementTest, DeepRecursionIsACatchableStackOverflow) {
  // function Down(n: Integer): Integer; begin Result := Down(n + 1) end;
  TfsProcVariable* down = Routine("Down", true);
  TfsParamItem* n = Param(down, "n");
  TfsScript& l = down->Prog();
  // Declared in s and not in the routine, so the last value written is still there after the calls
  // have unwound.
  TfsVariable* depth = testing::AddVar(s, "depth", fvtInt);
  l.MainBlock().Add(Assign(l, Dsgn(l, depth), Expr(l, Toks(Dsgn(l, n)))));
  l.MainBlock().Add(Assign(l, Dsgn(l, l.FindOwnItem("Result")),
                           Expr(l, Toks(Dsgn(l, down, ExprList(Expr(l, Toks(Dsgn(l, n), "+", 1))))))));
  // try Down(1) except Print(ExceptionMessage) end
  auto t = std::make_unique<TfsTryStmt>(&s, "1:1", "");
  t->isExcept = true;
  t->Add(CallStmt(s, Dsgn(s, down, ExprList(Expr(s, Toks(1))))));
  // Declared before the run because the handler's Print needs the item while the program is being
  // built.
  s.DeclareVariable("ExceptionMessage", "String", Variant(""));
  t->exceptStmt->Add(Print(s, Dsgn(s, s.FindItem("ExceptionMessage"))));
  s.MainBlock().Add(std::move(t));
  Run();
  EXPECT_EQ(out, "Stack overflow\n");
  // The first call gets n = 1 and each deeper one adds 1, so depth equals the number of nested
  // calls whose body began, which is exactly the limit.
  EXPECT_EQ(depth->Value(), Variant(kMaxScriptCallDepth));
  EXPECT_FALSE(down->Executing());
}

// Runs `body` on a thread with a stack of `bytes`.
void RunWithStack(std::size_t bytes, std::function<void()> body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  // The thread function must be a plain function pointer, so the lambda captures nothing and the
  // body travels through the argument. An exception must not leave the body, since nothing on the
  // new thread would catch it.
  auto run = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
  pthread_attr_destroy(&attr);
  // Waiting here keeps the body alive while the thread uses it and lets the caller read the
  // results without further locking.
  pthread_join(thread, nullptr);
}

TEST_F(StatementTest, AShortNativeStackEndsRecursionWithTheSameError) {
  KX_SKIP_UNDER_THREAD_SANITIZER("a 1 MiB native stack");
  // procedure Down(n: Integer); begin depth := n; Down(n + 1) end;
  TfsProcVariable* down = Routine("Down", false);
  TfsParamItem* n = Param(down, "n");
  TfsScript& l = down->Prog();
  TfsVariable* depth = testing::AddVar(s, "depth", fvtInt);
  l.MainBlock().Add(Assign(l, Dsgn(l, depth), Expr(l, Toks(Dsgn(l, n)))));
  l.MainBlock().Add(CallStmt(l, Dsgn(l, down, ExprList(Expr(l, Toks(Dsgn(l, n), "+", 1))))));
  std::string error;
  // With 1 MiB the native stack runs short before the call limit is reached, so this covers the
  // other way into the same error.
  RunWithStack(std::size_t{1} << 20, [&] {
    try {
      s.CallScriptFunction("Down", Variant::ArrayOf({Variant(1)}));
    } catch (const EStackOverflow& e) {
      error = e.what();
    }
  });
  EXPECT_EQ(error, "Stack overflow");
  // The depth depends on frame sizes, so only bounds are checked: the recursion got well under
  // way, yet stopped below the call limit.
  EXPECT_GT(depth->Value().ToInteger(), 10);
  EXPECT_LT(depth->Value().ToInteger(), kMaxScriptCallDepth);
  // The call count must return to zero after the unwinding, or later runs would start with part of
  // the limit used up.
  EXPECT_EQ(s.CallDepth(), 0);
}

TEST_F(StatementTest, AStopRequestEndsTheRunPastTryExcept) {
  // try while true do ; except Print('caught') end
  auto loop = std::make_unique<TfsWhileStmt>(&s, "1:1", "");
  // The loop has an empty body and never ends by itself, so the request must be noticed by the
  // loop and not by a statement inside it.
  loop->condition = Expr(s, Toks(true));
  loop->PrepareCondition();
  auto t = std::make_unique<TfsTryStmt>(&s, "1:1", "");
  t->isExcept = true;
  t->Add(std::move(loop));
  t->exceptStmt->Add(Print(s, Variant("caught")));
  s.MainBlock().Add(std::move(t));
  std::thread stopper([this] {
    // Gives the run time to enter the loop, so that the request arrives while the script is busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.RequestStop();
  });
  // The check doesn't end the test when it fails, so the join below is still reached; destroying a
  // thread that can be joined would terminate the program.
  EXPECT_THROW(Run(), EScriptStopped);
  stopper.join();
  // Empty output shows that the except branch didn't treat the stop as an ordinary error.
  EXPECT_EQ(out, "");
  EXPECT_FALSE(s.IsRunning());
}

TEST_F(StatementTest, EveryReportedStatementReachesTheNearestRunLineHandler) {
  std::vector<std::string> lines;
  // Only s has a handler. The exit statement belongs to the scope of P, which has none, so its
  // report goes outwards to s with the unit and position of the statement itself.
  s.SetOnRunLine([&lines](TfsScript&, const std::string& unit, const std::string& pos) {
    lines.push_back(unit + "@" + pos);
  });
  TfsProcVariable* p = Routine("P", false);
  auto inner = std::make_unique<TfsExitStmt>(&p->Prog(), "7:3", "Lib");
  p->Prog().MainBlock().Add(std::move(inner));
  auto call = std::make_unique<TfsCallStmt>(&s, "2:1", "");
  call->designator = Dsgn(s, p);
  s.MainBlock().Add(std::move(call));
  s.MainBlock().Add(std::make_unique<TfsBreakStmt>(&s, "3:1", ""));  // not reported
  s.RunMain();
  EXPECT_EQ(lines, (std::vector<std::string>{"@2:1", "Lib@7:3"}));
}

TEST_F(StatementTest, ARunLineHandlerOnlyOnALocalScopeIsToldUntilRemoved) {
  std::vector<std::string> lines;
  TfsProcVariable* p = Routine("P", false);
  // The handler sits on the routine's scope alone. Reports go outwards and not inwards, so it
  // hears 7:3 but not the call at 2:1.
  p->Prog().SetOnRunLine([&lines](TfsScript&, const std::string&, const std::string& pos) {
    lines.push_back(pos);
  });
  p->Prog().MainBlock().Add(std::make_unique<TfsExitStmt>(&p->Prog(), "7:3", ""));
  auto call = std::make_unique<TfsCallStmt>(&s, "2:1", "");
  call->designator = Dsgn(s, p);
  s.MainBlock().Add(std::move(call));
  s.RunMain();
  EXPECT_EQ(lines, (std::vector<std::string>{"7:3"}));  // the outer statement has no listener

  // Once the local handler is gone, the same statement must reach the one on s, so the second run
  // reports both positions there. This shows that the choice of handler isn't fixed by the first
  // run.
  p->Prog().SetOnRunLine(nullptr);
  s.SetOnRunLine([&lines](TfsScript&, const std::string&, const std::string& pos) {
    lines.push_back("outer " + pos);
  });
  lines.clear();
  s.RunMain();
  EXPECT_EQ(lines, (std::vector<std::string>{"outer 2:1", "outer 7:3"}));
}

}  // namespace
}  // namespace kx
