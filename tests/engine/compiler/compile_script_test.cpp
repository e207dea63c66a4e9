// The one entry from a script's text to a compiled program: what it
// reports, where, and that it never throws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/compiler/fs_ilcompiler.h"
#include "engine/runtime/fs_istatements.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/exceptions.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// A script with the system library in it, as hosts make one.
class SystemScript : public TfsScript {
 public:
  SystemScript() {
    TfsSysFunctions::Register();
    RegisterModules();
  }
};

TEST(CompileScriptTest, ACompiledScriptRunsAndKeepsItsCompiler) {
  SystemScript script;
  const TfsCompileOutcome outcome = CompileScript(script, "var x: Integer;\r\nbegin x := 6 * 7 end.");
  ASSERT_TRUE(outcome.ok) << outcome.Describe();
  EXPECT_EQ(outcome.Describe(), "");
  // Compared by address: the script must refer to the shared compiler object itself, not to an
  // equal one.
  EXPECT_EQ(script.TreeCompiler(), &SyntaxTreeCompiler());
  script.RunMain();
  EXPECT_EQ(script.FindItem("x")->Value(), Variant(42));
}

// Counts the element itself and everything below it, so a routine nested in another counts
// separately.
int CountRoutines(const TfsXMLItem& e) {
  int count = (e.Name == "procedure" || e.Name == "function") ? 1 : 0;
  for (int i = 0; i < e.Count(); ++i) count += CountRoutines(*e.Items(i));
  return count;
}

// The compile consumes the tree: every routine's elements go once it is
// compiled (nested ones and a unit's too), and the program is whole.
TEST(CompileScriptTest, CompilingConsumesTheRoutinesOfTheTree) {
  SystemScript script;
  // Answers any unit name with the same text, so no file is needed for 'unit.pas'.
  script.OnGetUnit = [](TfsParserHost&, const std::string&, std::string& unit) {
    unit = "function Twice(n: Integer): Integer;\r\nbegin Result := 2 * n end;\r\nbegin end.";
  };
  // Parses and compiles in two steps instead of calling CompileScript, because the tree has to be
  // looked at before and after the compile.
  TfsILParser parser(script);
  parser.LoadGrammar(script.SyntaxType);
  ASSERT_TRUE(parser.BuildSyntaxTree(
      "uses 'unit.pas';\r\n"
      "var x: Integer;\r\n"
      "function Outer(n: Integer): Integer;\r\n"
      "  function Inner(k: Integer): Integer;\r\n"
      "  begin Result := Later(k) + 1 end;\r\n"
      "begin Result := Inner(n) * 10 end;\r\n"
      "function Later(k: Integer): Integer;\r\n"
      "begin Result := Twice(k) end;\r\n"
      "begin x := Outer(4) end."))
      << script.ErrorText;
  // The four are Twice from the unit, Outer, Inner nested in it, and Later.
  ASSERT_EQ(CountRoutines(*parser.SyntaxTree().Root()), 4);
  CompileSyntaxTree(parser, script);
  ASSERT_EQ(script.ErrorText, "");
  EXPECT_EQ(CountRoutines(*parser.SyntaxTree().Root()), 0);
  script.RunMain();
  // Outer(4) is Inner(4) * 10, Inner(4) is Later(4) + 1, and Later(4) is Twice(4) = 8, so x = (8 +
  // 1) * 10 = 90. Inner calls Later ahead of its declaration, so this also shows that the call was
  // bound although the elements are gone.
  EXPECT_EQ(script.FindItem("x")->Value(), Variant(90));
}

// An assignment keeps only what it runs on: the expression's tree, and the
// designator when the target is more than a plain variable.
TEST(CompileScriptTest, AssignmentsDropTheWrappersTheyDoNotRunOn) {
  SystemScript script;
  const TfsCompileOutcome outcome = CompileScript(
      script,
      "var x: Integer; a: array[3] of Integer;\r\n"
      "procedure P(k: Integer); begin k := k * 2; x := x + k end;\r\n"
      "begin x := 1 + 2; a[1] := x; x := x + a[1]; P(5) end.");
  ASSERT_TRUE(outcome.ok) << outcome.Describe();
  TfsStatement& block = script.MainBlock();
  ASSERT_EQ(block.Count(), 4u);
  // One entry for each of the first three statements: x, a[1], x. Only the indexed target needs
  // its designator at run time. The fourth statement is the call of P and is not looked at.
  const bool keepsDesignator[] = {false, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    auto* assign = dynamic_cast<TfsAssignmentStmt*>(block.Entry(i));
    ASSERT_NE(assign, nullptr) << i;
    EXPECT_EQ(assign->expression, nullptr) << i;
    EXPECT_EQ(assign->designator != nullptr, keepsDesignator[i]) << i;
  }
  script.RunMain();
  // x becomes 3, a[1] takes 3, x becomes 3 + 3 = 6, and P(5) doubles its own k to 10 and adds it:
  // 16. Running the program shows that nothing it needs was dropped.
  EXPECT_EQ(script.FindItem("x")->Value(), Variant(16));
  EXPECT_EQ(script.FindItem("a")->Value().GetElement({1}), Variant(3));
}

TEST(CompileScriptTest, ReportsTheFirstErrorWithItsPlace) {
  // For an undeclared identifier the column is the one just behind the name: y stands in column 3
  // and is reported at 4, zz fills columns 7 and 8 and is reported at 9. For the missing ';' it is
  // the column of the '=' found instead.
  struct Case {
    const char* text;
    const char* language;
    const char* described;  // Describe("main.pas")
    bool placed;
  } cases[] = {
      {"begin\r\n  y := 1\r\nend.", "PascalScript", "main.pas:2:4: Undeclared identifier: 'y'", true},
      {"begin\r\n  x = 1\r\nend.", "PascalScript", "main.pas:2:5: ';' expected", true},
      {"uses 'helpers.pas';\r\nbegin end.", "PascalScript",
       "helpers.pas:1:9: Undeclared identifier: 'zz'", true},
      {"begin end.", "NoSuchLanguage", "main.pas: Language 'NoSuchLanguage' not found", false},
  };
  for (const Case& c : cases) {
    TfsScript script;
    script.SyntaxType = c.language;
    // Only the text with a uses clause asks for a unit. Its error carries the unit's name, which
    // then takes the place of the file name given to Describe.
    script.OnGetUnit = [](TfsParserHost&, const std::string&, std::string& unit) {
      unit = "begin zz := 1 end.";
    };
    const TfsCompileOutcome outcome = CompileScript(script, c.text);
    EXPECT_FALSE(outcome.ok) << c.text;
    EXPECT_EQ(outcome.Describe("main.pas"), c.described) << c.text;
    // An unknown language fails before any text is read, so there is no place to report.
    EXPECT_EQ(!outcome.location.empty(), c.placed) << c.text;
    // The script's own error fields say the same.
    EXPECT_EQ(script.ErrorText, outcome.text);
    EXPECT_EQ(script.ErrorLocation, outcome.location);
    EXPECT_EQ(script.ErrorUnitName, outcome.unitName);
  }
}

TEST(CompileScriptTest, DescribeLeavesOutWhatIsEmpty) {
  TfsCompileOutcome o;
  o.text = "Boom";
  EXPECT_EQ(o.Describe(), "Boom");
  EXPECT_EQ(o.Describe("a.pas"), "a.pas: Boom");
  o.location = "3:5";
  EXPECT_EQ(o.Describe(), "3:5: Boom");
  // The unit's own name wins over the name passed in, which serves only as a fallback for errors
  // in the main text.
  o.unitName = "u.pas";
  EXPECT_EQ(o.Describe("a.pas"), "u.pas:3:5: Boom");
}

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "sub"); }
  // Returns the full path for handing to CompileScript. The folder must exist already, and SetUp
  // makes only "sub".
  std::string Write(const std::string& name, const std::string& text) {
    test::WriteFile(dir_ / name, text);
    return (dir_ / name).string();
  }
  test::TempDir tempDir_{"kx-compile-script"};
  // Refers into tempDir_, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  const fs::path& dir_ = tempDir_.Path();
};

TEST_F(ScriptFileTest, UnitsAreFoundNextToTheMainFileFirst) {
  const std::string main = Write("sub/main.pas", "uses 'near.pas';\r\nbegin end.");
  Write("sub/near.pas", "var FromNear: Integer;\r\nbegin FromNear := 7 end.");
  SystemScript script;
  // The third argument is the path of the main file. Its folder becomes the first include path,
  // which is how 'near.pas' is found without an OnGetUnit handler.
  const TfsCompileOutcome outcome = CompileScript(script, ReadScriptFile(main), main);
  ASSERT_TRUE(outcome.ok) << outcome.Describe(main);
  EXPECT_EQ(script.IncludePaths.front(), (dir_ / "sub").string());
  // A second compile of the same file does not search the folder twice.
  SystemScript again;
  // Puts the folder in by hand, as an earlier compile would have left it. The size must then stay
  // at 2, where a folder added again would make it 3.
  again.IncludePaths.insert(again.IncludePaths.begin(), (dir_ / "sub").string());
  CompileScript(again, ReadScriptFile(main), main);
  EXPECT_EQ(again.IncludePaths.size(), 2u);
}

TEST_F(ScriptFileTest, ReadsRegularFilesWholeAndNothingElse) {
  // The length is given because the text holds a zero byte, at which a plain C string would end: 7
  // + 4 + 1 + 4 = 16 characters.
  const std::string text("begin\r\nend.\0tail", 16);
  EXPECT_EQ(ReadScriptFile(Write("whole.pas", text)), text);
  EXPECT_THROW(ReadScriptFile((dir_ / "sub").string()), EFOpenError);
  EXPECT_THROW(ReadScriptFile((dir_ / "absent.pas").string()), EFOpenError);
  // A device can be opened but has no end, so reading it whole would never finish. The check skips
  // systems that have no such path.
  if (fs::exists("/dev/zero")) {
    EXPECT_THROW(ReadScriptFile("/dev/zero"), EFOpenError);
  }
}

}  // namespace
}  // namespace kx
