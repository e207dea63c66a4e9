// Routine bodies that the parser builds only when the compiler reaches
// them (RoutineBodyDeferral): the tree a reader gets, and every compile
// outcome, are those of a tree built whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/compiler/fs_ilcompiler.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "tests/support/parse.h"

namespace kx {
namespace {

class SystemScript : public TfsScript {
 public:
  SystemScript() {
    TfsSysFunctions::Register();
    RegisterModules();
  }
};

// Many routines, so that the parser's output spans several chunks, the
// last ones large.
std::string ManyRoutines(int count) {
  std::string text = "var Total: Integer;\r\n";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    text += "function F" + n + "(x: Integer; var y: string): Integer;\r\nvar a, b: Integer;\r\nbegin\r\n";
    text += "  a := x + " + n + ";\r\n  if a mod 2 = 0 then b := a div 2 else b := a * 3 + 1;\r\n";
    text += "  y := y + 'x';\r\n  Result := b\r\nend;\r\n";
  }
  text += "var s: string;\r\nbegin\r\n";
  for (int i = 1; i <= count; ++i) text += "  Total := Total + F" + std::to_string(i) + "(1, s);\r\n";
  return text + "end.";
}

const std::vector<std::string>& Scripts() {
  static const std::vector<std::string> scripts = {
      "begin end.",
      "procedure A; begin B end;\r\nprocedure B; begin end;\r\nbegin A end.",
      "function F(a: Integer = 2; var b: Integer): string;\r\n"
      "  const C = 3;\r\n  var v: array[1..2] of Integer;\r\n"
      "  procedure Inner; begin v[1] := C end;\r\n"
      "begin Inner; Result := IntToStr(a + b) end;\r\n"
      "var x: Integer;\r\nbegin x := 1; ShowMessage(F(1, x)) end.",
      "procedure Empty; begin end;\r\nprocedure NoBlockAtAll;\r\nbegin end;\r\nbegin Empty end.",
      ManyRoutines(600),
  };
  return scripts;
}

std::string WholeTree(const std::string& text) {
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  EXPECT_TRUE(parser.BuildSyntaxTree(text)) << host.ErrorText;
  return test::TreeText(parser.SyntaxTree());
}

TEST(DeferredBodiesTest, TheCompletedTreeIsTheWholeTree) {
  for (const std::string& text : Scripts()) {
    const std::string whole = WholeTree(text);
    TfsParserHost host;
    TfsILParser parser(host);
    parser.LoadGrammar("PascalScript");
    parser.SetDeferral(&RoutineBodyDeferral());
    ASSERT_TRUE(parser.BuildSyntaxTree(text)) << host.ErrorText;
    EXPECT_EQ(test::TreeText(parser.SyntaxTree()), whole) << text.substr(0, 200);
  }
}

// Asked for in any order, one at a time, the parts come out as built whole.
TEST(DeferredBodiesTest, ElementsCompletedOneByOneInAnyOrder) {
  const std::string script = "procedure P1; begin end;\r\nfunction F2(a: Integer): Integer;\r\n"
                             "var q: Integer;\r\nbegin Result := a end;\r\nprocedure P3(x: string);\r\n"
                             "begin ShowMessage(x) end;\r\nbegin P1 end.";
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  parser.SetDeferral(&RoutineBodyDeferral());
  ASSERT_TRUE(parser.BuildSyntaxTree(script)) << host.ErrorText;
  TfsXMLItem& root = *parser.PartialSyntaxTree().Root();
  // Only the headers are there: name, parameters, type.
  ASSERT_EQ(root.Items(0)->Name, "procedure");
  EXPECT_EQ(root.Items(0)->Count(), 1);
  EXPECT_EQ(root.Items(1)->Count(), 3);
  EXPECT_EQ(root.Items(1)->Items(2)->Name, "type");
  EXPECT_EQ(root.Items(2)->Count(), 2);
  parser.CompleteElement(*root.Items(2));
  parser.CompleteElement(*root.Items(0));
  parser.CompleteElement(*root.Items(0));  // complete already: nothing more
  parser.CompleteElement(*root.Items(3));  // the main block never waited
  EXPECT_EQ(root.Items(0)->Count(), 2);
  EXPECT_EQ(root.Items(2)->Count(), 3);
  EXPECT_EQ(root.Items(1)->Count(), 3);
  EXPECT_EQ(test::TreeText(parser.SyntaxTree()), WholeTree(script));
}

// A deferral whose leading children stand behind the others: such an
// element is built whole, so no reader looking at the leading ones alone
// misses one.
TEST(DeferredBodiesTest, ALeadingChildBehindTheBodyKeepsTheElementWhole) {
  static constexpr TfsTreeDeferral kLateLead{
      [](std::string_view name) { return name == "procedure"; },
      [](std::string_view name) { return name == "compoundstmt"; }};
  const std::string script = "procedure P; var v: Integer; begin v := 1 end;\r\nbegin P end.";
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  parser.SetDeferral(&kLateLead);
  ASSERT_TRUE(parser.BuildSyntaxTree(script)) << host.ErrorText;
  EXPECT_EQ(parser.PartialSyntaxTree().Root()->Items(0)->Count(), 3);
  EXPECT_EQ(test::TreeText(parser.PartialSyntaxTree()), WholeTree(script));
}

// A second parse, or a new grammar, first builds what the last parse left
// (its entries point into the text and the grammar that are replaced).
TEST(DeferredBodiesTest, ANewParseKeepsTheLastTreeWholeWhenItFails) {
  const std::string script = Scripts()[1];
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  parser.SetDeferral(&RoutineBodyDeferral());
  ASSERT_TRUE(parser.BuildSyntaxTree(script));
  EXPECT_FALSE(parser.BuildSyntaxTree("begin x = end."));
  EXPECT_EQ(test::TreeText(parser.PartialSyntaxTree()), WholeTree(script));
  ASSERT_TRUE(parser.BuildSyntaxTree(script));
  parser.LoadGrammar("PascalScript");
  EXPECT_EQ(test::TreeText(parser.PartialSyntaxTree()), WholeTree(script));
}

// What CompileScript reports, against a compile of the tree built whole.
TfsCompileOutcome CompileWhole(TfsScript& script, const std::string& text) {
  TfsILParser parser(script);
  parser.LoadGrammar(script.SyntaxType);
  if (parser.BuildSyntaxTree(text)) CompileSyntaxTree(parser, script);
  return TfsCompileOutcome::Of(script);
}

TEST(DeferredBodiesTest, CompileOutcomesAreThoseOfTheWholeTree) {
  struct Case {
    std::string text;
    const char* described;  // Describe("m.pas"); null for success
  };
  const std::string many = ManyRoutines(300);
  const std::string lastBroken = many.substr(0, many.find("var s: string;")) +
                                 "procedure Last; begin Undeclared := 1 end;\r\nbegin end.";
  const Case cases[] = {
      {Scripts()[1], nullptr},
      {many, nullptr},
      {"procedure A; begin x := 1 end;\r\nvar x: Integer;\r\nbegin A end.",
       "m.pas:1:21: Undeclared identifier: 'x'"},
      // Routine headers are all declared first: a header's error at the end
      // comes before a body's error at the start.
      {"procedure A; begin y := 1 end;\r\nprocedure A; begin end;\r\nbegin end.",
       "m.pas:2:12: Identifier redeclared: 'A'"},
      {"procedure A; begin end;\r\nfunction B: NoType; begin end;\r\nbegin end.",
       "m.pas:2:19: Unknown type: 'NoType'"},
      {lastBroken, "m.pas:2402:33: Undeclared identifier: 'Undeclared'"},
      // A syntax error in the last routine wins over a compile error before it.
      {"procedure A; begin y := 1 end;\r\nprocedure B; begin x = 1 end;\r\nbegin end.",
       "m.pas:2:22: ';' expected"},
      {"function F(a: Integer): Integer;\r\nbegin Result := a + 'x' end;\r\nbegin end.",
       "m.pas:2:20: Incompatible types"},
  };
  for (const Case& c : cases) {
    SystemScript deferred;
    const TfsCompileOutcome got = CompileScript(deferred, c.text);
    SystemScript whole;
    const TfsCompileOutcome want = CompileWhole(whole, c.text);
    EXPECT_EQ(got.Describe("m.pas"), want.Describe("m.pas")) << c.text.substr(0, 120);
    EXPECT_EQ(got.ok, c.described == nullptr) << c.text.substr(0, 120);
    if (c.described) {
      EXPECT_EQ(got.Describe("m.pas"), c.described) << c.text.substr(0, 120);
    }
  }
}

TEST(DeferredBodiesTest, TheProgramRunsAsCompiledFromTheWholeTree) {
  SystemScript script;
  const TfsCompileOutcome outcome = CompileScript(script, ManyRoutines(300));
  ASSERT_TRUE(outcome.ok) << outcome.Describe();
  script.RunMain();
  SystemScript whole;
  ASSERT_TRUE(CompileWhole(whole, ManyRoutines(300)).ok);
  whole.RunMain();
  EXPECT_EQ(script.FindItem("Total")->Value(), whole.FindItem("Total")->Value());
  EXPECT_NE(script.FindItem("Total")->Value(), Variant(0));
}

}  // namespace
}  // namespace kx
