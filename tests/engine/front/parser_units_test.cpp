// Used units: where their text comes from, where their trees go, and how
// their errors are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/front/parser_test_support.h"
#include "platform/exceptions.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

using test::Parse;
using test::ParseOutcome;

// A host whose OnGetUnit serves texts from a table and notes each request.
struct UnitTable {
  // Keys match exactly, case included. A name without an entry leaves the handler's text argument
  // as it came.
  std::map<std::string, std::string> texts;
  std::vector<std::string> asked;
  // The handler installed below captures this, so a UnitTable has to stay where it was built: a
  // copy's handler would still fill the first object's table.
  TfsParserHost host;

  UnitTable() {
    host.OnGetUnit = [this](TfsParserHost& sender, const std::string& name, std::string& text) {
      EXPECT_EQ(&sender, &host);
      asked.push_back(name);
      const auto found = texts.find(name);
      if (found != texts.end()) text = found->second;
    };
  }
};

// c.pas names itself while it is still being parsed, so a unit has to count as included before its
// own text is finished. A repeated name is neither asked for again nor given a second uses
// element. Names compare without case here: A.PAS inside b.pas is taken as a.pas.
TEST(ParserUnits, BlocksStandInReverseOrderAndEachUnitOnce) {
  UnitTable units;
  units.texts["a.pas"] = "begin A end.";
  units.texts["b.pas"] = "uses 'A.PAS', 'c.pas'; begin B end.";
  units.texts["c.pas"] = "uses 'c.pas'; var c: Integer; begin end.";  // uses itself
  const ParseOutcome outcome = Parse("uses 'a.pas', 'b.pas', 'a.pas';\nbegin end.", &units.host);
  ASSERT_TRUE(outcome.ok) << outcome.error << " at " << outcome.location << " in " << outcome.unit;
  // Handled from the last name: a.pas, then b.pas (which brings c.pas; its
  // A.PAS is already included), then the first a.pas, already included.
  EXPECT_EQ(units.asked, (std::vector<std::string>{"a.pas", "b.pas", "c.pas"}));
  // Positions count within each unit's own text. Some nodes carry the position behind their word:
  // in c.pas the variable c stands in column 19, its ident says 1:20, and Integer fills columns 22
  // to 28 while its type says 1:29.
  EXPECT_EQ(outcome.tree,
            "<program>"
            "<uses unit=\"a.pas\"><program><compoundstmt pos=\"1:1\"><callstmt pos=\"1:7\"><dsgn pos=\"1:7\">"
            "<node text=\"A\" pos=\"1:8\"/></dsgn></callstmt></compoundstmt><types/></program></uses>"
            "<uses unit=\"b.pas\"><program>"
            "<uses unit=\"c.pas\"><program><var pos=\"1:19\"><ident text=\"c\" pos=\"1:20\"/>"
            "<type text=\"Integer\" pos=\"1:29\"/></var><compoundstmt pos=\"1:31\"/><types/></program></uses>"
            "<compoundstmt pos=\"1:24\"><callstmt pos=\"1:30\"><dsgn pos=\"1:30\"><node text=\"B\" pos=\"1:31\"/>"
            "</dsgn></callstmt></compoundstmt><types/></program></uses>"
            "<compoundstmt pos=\"2:1\"/><types/></program>");
}

// The table is empty, so the handler supplies no text. That is no error: the uses element stays,
// without a program inside it.
TEST(ParserUnits, EmptyUnitTextIncludesNothing) {
  UnitTable units;
  const ParseOutcome outcome = Parse("uses 'none.pas'; begin end.", &units.host);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.tree, "<program><uses unit=\"none.pas\"/><compoundstmt pos=\"1:18\"/><types/></program>");
}

TEST(ParserUnits, ErrorInAUnitNamesTheInnermostUnit) {
  struct Case {
    const char* main;
    const char* error;
    const char* location;
    const char* unit;
  };
  const Case cases[] = {
      {"uses 'bad.pas'; begin end.", "'THEN' expected", "3:8", "bad.pas"},
      {"uses 'outer.pas'; begin end.", "'THEN' expected", "3:8", "bad.pas"},
      {"uses 'good.pas';\nbegin x end", "'.' expected", "2:12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    UnitTable units;
    units.texts["bad.pas"] = "begin\n  a;\n  if b c\nend.";
    units.texts["outer.pas"] = "uses 'bad.pas';\nbegin end.";
    units.texts["good.pas"] = "begin end.";
    // A name left over from an earlier parse must not show up; the last case, with its error in
    // the main text, would expose it.
    units.host.ErrorUnitName = "stale";
    const ParseOutcome outcome = Parse(c.main, &units.host);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.location, c.location);
    EXPECT_EQ(outcome.unit, c.unit);
  }
}

TEST(ParserUnits, AnEndlessChainOfUnitsHitsTheNestingLimit) {
  UnitTable units;
  // Replaces the table's handler. Each unit uses a longer name (u, ux, uxx and so on), so the
  // check for units already included never ends the chain and only the depth limit can.
  units.host.OnGetUnit = [](TfsParserHost&, const std::string& name, std::string& text) {
    text = "uses '" + name + "x'; begin end.";
  };
  const ParseOutcome outcome = Parse("uses 'u'; begin end.", &units.host);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Nesting too deep");
  EXPECT_EQ(outcome.location, "1:1");  // the innermost unit, before its first token
  EXPECT_TRUE(outcome.unit.starts_with("uxxx")) << outcome.unit;
}

// These hosts have no OnGetUnit, so units are read from disk.
class ParserUnitFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "first");
    std::filesystem::create_directories(root_ / "second");
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  test::TempDir tempDir_{"kx-parser-units"};
  // Refers into tempDir_, which must therefore be declared first: members are initialised in
  // declaration order.
  const std::filesystem::path& root_ = tempDir_.Path();
};

TEST_F(ParserUnitFiles, IncludePathsAreSearchedInOrder) {
  test::WriteFile(Path("second/u.pas"), "var fromsecond: Integer; begin end.");
  test::WriteFile(Path("first/a&b.pas"), "var fromfirst: Integer; begin end.");
  TfsParserHost host;
  // One folder is given without a trailing slash and one with it; both forms must work. u.pas
  // exists only in the second, so a miss in the first must not end the search.
  host.IncludePaths = {Path("first"), Path("second") + "/"};
  const ParseOutcome outcome = Parse("uses 'u.pas', 'a&b.pas'; begin end.", &host);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_NE(outcome.tree.find("<uses unit=\"a&#38;b.pas\"><program><var pos=\"1:5\"><ident text=\"fromfirst\""),
            std::string::npos)
      << outcome.tree;
  EXPECT_NE(outcome.tree.find("<ident text=\"fromsecond\""), std::string::npos) << outcome.tree;
}

TEST_F(ParserUnitFiles, MissingUnitFileRaisesAFileError) {
  TfsParserHost host;
  host.IncludePaths = {Path("first"), Path("second")};
  // A missing file leaves Parse as an exception and not as a syntax error, so the host's error
  // text must keep this value.
  host.ErrorText = "untouched";
  try {
    Parse("uses 'gone.pas'; begin end.", &host);
    // FAIL returns from the test, so the checks behind the try block run only after the expected
    // exception.
    FAIL() << "no exception";
  } catch (const EFOpenError& error) {
    // the last folder tried is the one named
    EXPECT_NE(std::string(error.what()).find(Path("second/gone.pas")), std::string::npos) << error.what();
  }
  EXPECT_EQ(host.ErrorText, "untouched");
  // A folder of that name is no unit either.
  std::filesystem::create_directories(root_ / "second" / "dir.pas");
  EXPECT_THROW(Parse("uses 'dir.pas'; begin end.", &host), EFOpenError);
}

TEST_F(ParserUnitFiles, DevicesAndOversizedFilesAreNoUnits) {
  TfsParserHost host;
  // Turns the exception into its text; "no error" makes a parse that wrongly succeeds show up in
  // the comparison.
  const auto message = [&host](const std::string& text) {
    try {
      Parse(text, &host);
    } catch (const EInOutError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // A device could be read for ever.
  EXPECT_EQ(message("uses '/dev/zero'; begin end."), "Unit \"/dev/zero\" is not a regular file");
  // Past 64 MiB a file is refused before it is read.
  {
    std::ofstream big(Path("first/big.pas"), std::ios::binary);
    // Seeking to 67108864 and writing one byte gives a file one byte over the limit without
    // writing the rest. The enclosing block closes the stream, so the size is final before the
    // parser looks.
    big.seekp((std::int64_t{64} << 20), std::ios::beg);
    big.put(' ');
  }
  EXPECT_EQ(message("uses '" + Path("first/big.pas") + "'; begin end."),
            "Unit \"" + Path("first/big.pas") + "\" is larger than 64 MiB");
}

}  // namespace
}  // namespace kx
