// Whole syntax trees of representative programs, compared with the golden
// documents beside them (NAME.pas -> NAME.xml, as SaveToStream writes it).
// Units (*.inc) are looked for in the same folder. With KX_UPDATE_GOLDEN=1
// the test writes the documents instead; review the diff before keeping it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/front/parser_test_support.h"

namespace kx {
namespace {

std::filesystem::path GoldenDir() { return std::filesystem::path(testing::ParserDataDir()) / "golden"; }

TEST(ParserGolden, TreesMatchTheGoldenDocuments) {
  const bool update = std::getenv("KX_UPDATE_GOLDEN") != nullptr;
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GoldenDir())) {
    if (entry.path().extension() != ".pas") continue;
    ++programs;
    SCOPED_TRACE(entry.path().filename().string());
    TfsParserHost host;
    host.IncludePaths = {GoldenDir().string()};
    TfsILParser parser(host);
    parser.LoadGrammar(kPascalScriptLanguage);
    ASSERT_TRUE(parser.BuildSyntaxTree(test::ReadFile(entry.path().string())))
        << host.ErrorText << " at " << host.ErrorLocation << " " << host.ErrorUnitName;
    TMemoryStream stream;
    parser.SyntaxTree().SaveToStream(stream);
    std::filesystem::path golden = entry.path();
    golden.replace_extension(".xml");
    if (update) test::WriteFile(golden.string(), stream.Bytes());
    EXPECT_EQ(stream.Bytes(), test::ReadFile(golden.string()));
  }
  EXPECT_GE(programs, 4);
}

}  // namespace
}  // namespace kx
