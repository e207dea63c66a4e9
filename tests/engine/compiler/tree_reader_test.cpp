// How the compiler reads syntax-tree elements: attribute values as the XML
// model decodes them, also for odd attribute texts, and element names as
// kinds without regard to case.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/compiler/fs_ilcompiler_tree.h"
#include "engine/front/fs_xml.h"
#include "engine/runtime/fs_itools.h"

namespace kx {
namespace {

TEST(CompileTreeReaderTest, AttributesReadAsThePropertyAccessorReadsThem) {
  const char* const texts[] = {
      "text=\"a\" pos=\"1:2\"",
      "pos=\"3:4\" text=\"b\"",
      "TEXT=\"Up\" Pos=\"5:6\"",
      "xpos=\"1:1\" pos=\"2:2\"",                  // a longer name is no match
      "text=\"a pos=\" pos=\"9:9\"",               // a blank inside a value is a place to look
      "text=\"&#60;&#62;&quot;\" pos=\"1:1\"",     // references are decoded
      "text=\"&amp\" pos=\"1:1\"",                  // an "&" that is no reference stays
      "text=\"unterminated",
      "text=\"x\"pos=\"1:1\"",                      // no blank: pos is not an attribute
      "pos=1:1 text=\"t\"",                          // no quote
      "pos1=\"7:8\" pos=\"7:1\" text=\"\"",
      "pos\x11=\"9:9\" POS1=\"7:7\" PoS=\"1:1\"",  // only letters fold; digits must match
      "tExt=\"t\" p\x0Fs=\"1:1\"",
      "text=\"first\" text=\"second\" pos=\"1:1\" pos=\"2:2\"",  // the first one wins
      " text=\"lead\"",
      "",
      "text=",
      // The parser's leaf layout and its near misses.
      "text=\"a b\" pos=\"1:2\"",                 // a blank inside the value
      "text=\"a  pos=\"3:3\" pos=\"1:2\"",        // ... behind which pos=" stands
      "text=\"a pos1=\"3:3\" pos=\"1:2\"",
      "text=\"a&#38;b\" pos=\"1:2\"",
      "text=\"\" pos=\"&#49;:2\"",
      "text=\"x\" pos=\"1:2",                      // unterminated position
      "text=\"x\" pos=",
      "text=\"x\" ",
      "text=\"x\"",
      "text=\"x\"  pos=\"1:2\"",                  // two blanks
      "text=\"x\" pos1=\"4:4\" pos=\"1:2\"",
      "text=\"x\" POS=\"1:2\"",
      // Values read eight bytes at a time: a quote or an "&" in every
      // place of a word, and an "&" just behind the closing quote.
      "text=\"abcdefg\" pos=\"1234567:12\"",
      "text=\"abcdefgh\" pos=\"12345678:123\"",
      "text=\"abcdefghi&#38;\" pos=\"1:1\"&",
      "text=\"&#60;bcdefghijklmno\" pos=\"1:1\"",
      "text=\"abcdefg&#60;\" pos=\"&#49;23456789:1\"",
      "text=\"abcdefghijklmnop\" pos=\"1:2\"&&&&&&&&",
      "pos=\"12345678901234567\" pos1=\"&#55;\"",
      "pos=\"1234567\"&pos1=\"2\" pos1=\"3&\"",
  };
  for (const char* raw : texts) {
    TfsXMLItem e;
    e.Text = raw;
    for (const char* name : {"text", "pos", "pos1", "unit", "type"}) {
      std::string scratch;
      EXPECT_EQ(AttrOf(e, name, scratch), e.Prop(name)) << raw << " / " << name;
    }
    std::string posScratch, textScratch;
    const TfsPosText both = PosAndTextOf(e, posScratch, textScratch);
    EXPECT_EQ(both.pos, e.Prop("pos")) << raw;
    EXPECT_EQ(both.text, e.Prop("text")) << raw;
    EXPECT_EQ(PosOf(e, posScratch), e.Prop("pos")) << raw;
    const TfsTwoAttrs span = PosSpanOf(e, posScratch, textScratch);
    EXPECT_EQ(span.first, e.Prop("pos")) << raw;
    EXPECT_EQ(span.second, e.Prop("pos1")) << raw;
  }
}

TEST(CompileTreeReaderTest, DecodedValuesOfTwoAttributesDoNotShareTheirScratch) {
  TfsXMLItem e;
  e.Text = "pos=\"&#49;:2\" text=\"&#60;x\"";
  std::string posScratch, textScratch;
  const TfsPosText both = PosAndTextOf(e, posScratch, textScratch);
  EXPECT_EQ(both.pos, "1:2");
  EXPECT_EQ(both.text, "<x");
}

TEST(CompileTreeReaderTest, ElementNamesBecomeKindsWithoutRegardToCase) {
  const std::pair<const char*, TfsElement> known[] = {
      {"assignstmt", TfsElement::kAssignStmt}, {"AssignStmt", TfsElement::kAssignStmt},
      {"CALLSTMT", TfsElement::kCallStmt},     {"casestmt", TfsElement::kCaseStmt},
      {"caseselector", TfsElement::kCaseSelector},
      {"compoundstmt", TfsElement::kCompoundStmt},
      {"op", TfsElement::kOp},                 {"Op", TfsElement::kOp},
      {"dsgn", TfsElement::kDsgn},             {"node", TfsElement::kNode},
      {"expr", TfsElement::kExpr},             {"exit", TfsElement::kExit},
      {"type", TfsElement::kType},             {"types", TfsElement::kTypes},
      {"var", TfsElement::kVar},               {"varparams", TfsElement::kVarParams},
      {"function", TfsElement::kFunction},     {"procedure", TfsElement::kProcedure},
      {"finallystmt", TfsElement::kFinallyStmt}, {"exceptstmt", TfsElement::kExceptStmt},
      {"downto", TfsElement::kDownto},         {"with", TfsElement::kWith},
  };
  for (const auto& [name, kind] : known) {
    TfsXMLItem e;
    e.Name = name;
    EXPECT_EQ(ElementOf(e), kind) << name;
  }
  // Near misses, other grammars' names and names that are no ASCII
  // spelling of a known one.
  for (const char* name : {"", "o", "ops", "exp", "exprs", "expr1", "dsgm", "vbforstmt",
                           "return", "delete", "modificator", "compoundstmts", "ifstm",
                           "t\xC3\xBDpe", "typ\x05", "VAR ", "v@r"}) {
    TfsXMLItem e;
    e.Name = name;
    EXPECT_EQ(ElementOf(e), TfsElement::kOther) << name;
  }
}

TEST(CompileTreeReaderTest, PositionsParseAsLineAndColumn) {
  struct Case {
    const char* text;
    int line, column;
  } const cases[] = {
      {"13:4", 13, 4},          {"1:1", 1, 1},
      {"", 0, 0},               {"13", 0, 0},
      {":", 0, 0},              {"7:", 7, 0},
      {":9", 0, 9},             {"x:2", 0, 2},
      {"3:4:5", 3, 0},          {"+3:4", 0, 4},
      {"-3:-4", -3, -4},        {"-:4", 0, 4},
      {"2147483647:1", 2147483647, 1},
      {"2147483648:1", 0, 1},   {"-2147483648:1", -2147483647 - 1, 1},
      {"99999999999999999999:5", 0, 5},
      {"4294967296:1", 0, 1},   {"0000000012:3", 12, 3},  // ten digits, leading zeros
      {"00000000012:3", 12, 3}, {"-000000000002147483648:0", -2147483647 - 1, 0},
      {"0x1:1", 0, 1},          {"00:00", 0, 0},
      {" 3:4", 0, 4},           {"3 :4", 0, 4},
  };
  for (const Case& c : cases) {
    const TfsSourcePos pos = ParseSourcePos(c.text);
    EXPECT_EQ(pos.line, c.line) << c.text;
    EXPECT_EQ(pos.column, c.column) << c.text;
  }
}

}  // namespace
}  // namespace kx
