// The syntax tree as the go-between of parsing and compiling: produced
// from Lines on one script object, compiled from the stream alone.
#include <gtest/gtest.h>

#include "engine/compiler/fs_ilcompiler.h"
#include "platform/classes/stream.h"
#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

TEST(SyntaxTreeTest, ATreeCompilesWithoutTheText) {
  TfsScript producer;
  // The host's list is copied: changing it afterwards leaves the script's text.
  TStringList source;
  // Three line breaks and no final one make four lines, which the count below relies on.
  source.SetText("var k: Integer;\r\nbegin\r\n  for k := 1 to 3 do Print(k * k);\r\nend.");
  producer.SetLines(source);
  source.Clear();
  ASSERT_EQ(producer.Lines.Count(), 4);
  TMemoryStream stream;
  // The producer has no Print declared and still succeeds: names are not resolved while the tree
  // is being built, only when it is compiled.
  ASSERT_TRUE(producer.SaveSyntaxTree(stream));
  EXPECT_EQ(producer.ErrorLocation, "");

  std::string out;
  TfsScript runner;
  runner.SetTreeCompiler(&SyntaxTreeCompiler());
  testing::DeclareTestVocabulary(runner, out);
  // Saving leaves the position at the end of the stream, so it is moved back before the tree is
  // read.
  stream.SetPosition(0);
  ASSERT_TRUE(runner.LoadSyntaxTree(stream)) << runner.ErrorText;
  runner.RunMain();
  EXPECT_EQ(out, "1\n4\n9\n");
  EXPECT_EQ(runner.ExecutableLines(""), "3,");

  // A second compile of the same tree into the same script clashes.
  stream.SetPosition(0);
  // The first load already declared k in this script, so even an unchanged tree can be loaded only
  // once.
  EXPECT_FALSE(runner.LoadSyntaxTree(stream));
  EXPECT_EQ(runner.ErrorText, "Identifier redeclared: 'k'");
}

TEST(SyntaxTreeTest, CaseSelectorsAreExecutableLines) {
  TfsScript producer;
  for (const char* line : {"var k: Integer;", "begin", "  case k of", "    0:",
                           "      Print(0);", "    1, 2:", "      Print(1);", "  end;", "end."}) {
    producer.Lines.Add(line);
  }
  TMemoryStream stream;
  ASSERT_TRUE(producer.SaveSyntaxTree(stream)) << producer.ErrorText;
  std::string out;
  TfsScript s;
  s.SetTreeCompiler(&SyntaxTreeCompiler());
  testing::DeclareTestVocabulary(s, out);
  s.SetTreeCompiler(&SyntaxTreeCompiler());
  stream.SetPosition(0);
  ASSERT_TRUE(s.LoadSyntaxTree(stream)) << s.ErrorText;
  EXPECT_EQ(s.ExecutableLines(""), "5,4,7,6,3,");  // in the order compiled
}

TEST(SyntaxTreeTest, ErrorsAreReportedNotThrown) {
  struct Case {
    std::vector<std::string> lines;
    std::string language;
    bool locationSet;
  } cases[] = {
      {{"begin", "  x = 1", "end."}, "PascalScript", true},
      {{"begin end."}, "NoSuchLanguage", false},
  };
  // The first case fails on "=" where an assignment needs ":=", so it has a position. An unknown
  // language fails without one. In both cases nothing may have been written to the stream.
  for (const Case& c : cases) {
    TfsScript s;
    for (const std::string& line : c.lines) s.Lines.Add(line);
    s.SyntaxType = c.language;
    TMemoryStream stream;
    EXPECT_FALSE(s.SaveSyntaxTree(stream)) << c.language;
    EXPECT_NE(s.ErrorText, "");
    EXPECT_EQ(!s.ErrorLocation.empty(), c.locationSet) << s.ErrorText;
    EXPECT_EQ(stream.Size(), 0);
  }
  TfsScript s;
  s.SetTreeCompiler(&SyntaxTreeCompiler());
  TMemoryStream garbage(std::string_view("<program><not closed"));
  EXPECT_FALSE(s.LoadSyntaxTree(garbage));
  EXPECT_NE(s.ErrorText, "");
}

TEST(SyntaxTreeTest, ATreeNeedsACompilerToLoad) {
  TfsScript s;
  // The tree is well formed, so the failure can come only from the compiler that was not set.
  TMemoryStream tree(std::string_view("<program/>"));
  EXPECT_FALSE(s.LoadSyntaxTree(tree));
  EXPECT_EQ(s.ErrorText, "No compiler is set for this script");
}

}  // namespace
}  // namespace kx
