// The PascalScript grammar document: its parser section and the shape of
// its rules as the parser will walk them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/front/fs_ipascal.h"
#include "engine/front/fs_languages.h"
#include "engine/front/fs_xml.h"
#include "tests/engine/front/parser_test_support.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

// Parses the built-in grammar afresh for each test, so a test gets a document that no other one
// has touched.
class PascalScriptGrammarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMemoryStream stream{PascalScriptGrammar()};
    document_.LoadFromStream(stream);
  }
  TfsXMLItem& Root() { return *document_.Root(); }
  // Find answers an index that is below zero when there is no such child, and the result is used
  // unchecked. The tests that call this rely on the grammar having a parser section.
  TfsXMLItem& Parser() { return *Root().Items(Root().Find("parser")); }

  TfsXMLDocument document_;
};

TEST_F(PascalScriptGrammarTest, IsTheRegisteredTextAndNamesItsLanguage) {
  EXPECT_EQ(FindLanguageGrammar("PascalScript"), std::string(PascalScriptGrammar()));
  EXPECT_EQ(Root().Name, "language");
  EXPECT_EQ(Root().Prop("text"), "PascalScript");
}

// The library carries the file without comments and layout: the same
// document, element for element and attribute for attribute.
TEST_F(PascalScriptGrammarTest, TheCarriedTextIsTheDocumentOfTheFile) {
  // The path starts from this source file, so the test needs the source tree at run time, and a
  // relative __FILE__ must resolve from the working directory.
  const std::string file =
      test::ReadFile(std::filesystem::path(__FILE__).parent_path() / "../../../engine/front/grammar/pascalscript.xml");
  ASSERT_FALSE(file.empty());
  TfsXMLDocument fromFile;
  TMemoryStream stream{file};
  fromFile.LoadFromStream(stream);
  // Compares the trees as text and not the raw bytes, since comments and layout may differ while
  // elements and attributes may not.
  EXPECT_EQ(test::TreeText(document_), test::TreeText(fromFile));
  EXPECT_EQ(PascalScriptGrammar().find("<!--"), std::string_view::npos);
  // A carried text as long as the file would mean that nothing had been stripped.
  EXPECT_LT(PascalScriptGrammar().size(), file.size());
}

TEST_F(PascalScriptGrammarTest, ReservesExactlyTheFortyWords) {
  const std::set<std::string> expected = {
      "and",    "array",    "begin", "break", "case", "const",     "continue", "div",   "do",    "downto",
      "else",   "end",      "except", "exit", "finally", "for",    "function", "goto",  "if",    "in",
      "is",     "label",    "mod",   "not",   "of",   "or",        "procedure", "program", "repeat", "shl",
      "shr",    "then",     "to",    "try",   "until", "uses",     "var",      "while", "with",  "xor"};
  const TfsXMLItem& keywords = *Parser().Items(Parser().Find("keywords"));
  std::set<std::string> found;
  for (int i = 0; i < keywords.Count(); ++i) found.insert(keywords.Items(i)->Name.str());
  EXPECT_EQ(found, expected);
  // The set above swallows duplicates, so only this count notices a word that is listed twice.
  EXPECT_EQ(keywords.Count(), 40);
}

TEST_F(PascalScriptGrammarTest, CarriesTheErrorTexts) {
  const std::vector<std::string> expected = {
      "Identifier expected",  "Expression expected",  "Statement expected",  "':' expected",
      "';' expected",         "'.' expected",         "')' expected",        "']' expected",
      "'=' expected",         "'BEGIN' expected",     "'END' expected",      "'OF' expected",
      "'THEN' expected",      "'UNTIL' expected",     "'TO' or 'DOWNTO' expected",
      "'DO' expected",        "'FINALLY' or 'EXCEPT' expected", "'[' expected", "'..' expected",
      "'>' expected"};
  const TfsXMLItem& errors = *Parser().Items(Parser().Find("errors"));
  // Stops the test on a mismatch, because the loop below takes an entry for every expected text
  // and would reach past a shorter list.
  ASSERT_EQ(errors.Count(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TfsXMLItem& entry = *errors.Items(static_cast<int>(i));
    // The names count from 1 while the index counts from 0: index 0 is err1 and index 19 is err20.
    // Rules refer to these names, so inserting an entry in the middle would shift the messages of
    // all later ones.
    EXPECT_EQ(entry.Name, "err" + std::to_string(i + 1));
    EXPECT_EQ(entry.Prop("text"), expected[i]) << entry.Name;
  }
  // ">" stands as a character reference in the document itself.
  EXPECT_NE(errors.Items(19)->Text.find("&#62;"), std::string::npos);
}

TEST_F(PascalScriptGrammarTest, SetsOnlyTheFiveTokenizerSettings) {
  struct Setting {
    const char* name;
    const char* text;
  };
  // Five settings and the two lists. The lists keep their content in child elements, so their own
  // text reads as empty.
  const Setting expected[] = {{"commentline1", "//"},  {"commentblock1", "{,}"}, {"commentblock2", "(*,*)"},
                              {"stringquotes", "'"},   {"hexsequence", "$"},     {"keywords", ""},
                              {"errors", ""}};
  // The expected names are all different, so this count together with finding each of them leaves
  // no room for a setting not named here.
  ASSERT_EQ(Parser().Count(), static_cast<int>(std::size(expected)));
  for (const Setting& setting : expected) {
    const int index = Parser().Find(setting.name);
    ASSERT_GE(index, 0) << setting.name;
    EXPECT_EQ(Parser().Items(index)->Prop("text"), setting.text) << setting.name;
  }
  // The section has to be present, but this grammar declares no types in it.
  const int types = Root().Find("types");
  ASSERT_GE(types, 0);
  EXPECT_EQ(Root().Items(types)->Count(), 0);
}

TEST_F(PascalScriptGrammarTest, ListsTheRulesInOrder) {
  const std::vector<std::string> rules = {
      "empty", "program", "usesclause", "block", "declsection", "constsection", "constantdecl", "varsection",
      "varlist", "typeident", "array", "arraydim", "initvalue", "expression", "simpleexpression", "term",
      "factor", "setconstructor", "setnode", "relop", "addop", "mulop", "designator", "exprlist",
      "statement", "stmtlist", "simplestatement", "assignstmt", "callstmt", "structstmt", "compoundstmt",
      "conditionalstmt", "ifstmt", "casestmt", "caseselector", "loopstmt", "repeatstmt", "whilestmt",
      "forstmt", "trystmt", "withstmt", "proceduredeclsection", "proceduredecl", "procedureheading",
      "functiondecl", "functionheading", "formalparameters", "formalparam"};
  std::vector<std::string> found;
  for (int i = 0; i < Root().Count(); ++i) {
    const std::string name = Root().Items(i)->Name.str();
    // These two sections stand beside the rules under the same root but are not rules, so they are
    // passed over wherever they appear.
    if (name != "parser" && name != "types") found.push_back(name);
  }
  EXPECT_EQ(found, rules);
}

// Every name inside a rule is an element kind of the grammar format or a
// rule of this grammar; every err names an entry of errors; node and add
// name elements of the syntax tree.
TEST_F(PascalScriptGrammarTest, ReferencesOnlyItsOwnRulesAndErrors) {
  const std::set<std::string> kinds = {"sequence", "switch", "optionalswitch", "optional", "loop",
                                       "optionalloop", "keyword", "ident", "number", "string",
                                       "frstring", "char", "eol"};
  const TfsXMLItem& errors = *Parser().Items(Parser().Find("errors"));
  // A stack of elements still to visit, which walks the rules to any depth without recursion. The
  // parser section stays out because its children are settings, keywords and messages, which would
  // be taken for references to missing rules.
  std::vector<const TfsXMLItem*> pending;
  for (int i = 0; i < Root().Count(); ++i)
    if (Root().Items(i)->Name != "parser") pending.push_back(Root().Items(i));
  int references = 0;
  while (!pending.empty()) {
    const TfsXMLItem* item = pending.back();
    pending.pop_back();
    // Only children are checked, so a rule's own element at the top level does not count as a
    // reference to itself.
    for (int i = 0; i < item->Count(); ++i) {
      const TfsXMLItem* child = item->Items(i);
      pending.push_back(child);
      // Kinds are compared in lower case, so the spelling in the grammar may vary. A name that is
      // no kind must be a rule, and a mistyped kind therefore fails as a missing rule.
      if (kinds.count(LowerCase(child->Name)) == 0) {
        ++references;
        EXPECT_GE(Root().Find(child->Name), 0) << "no rule " << child->Name;
      }
      const std::string err = child->Prop("err");
      // An element without the attribute gives an empty text and needs no entry in errors.
      if (!err.empty()) {
        EXPECT_GE(errors.Find(err), 0) << child->Name << " err=" << err;
      }
    }
  }
  // Keeps the test from passing without having checked anything, as it would if the walk found no
  // rule references at all.
  EXPECT_GT(references, 0);
}

}  // namespace
}  // namespace kx
