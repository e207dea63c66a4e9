// The language registry and LoadGrammar: how a grammar's parser section
// configures a parser and its tokenizer.
#include <gtest/gtest.h>

#include <string>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_languages.h"
#include "tests/engine/front/parser_test_support.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

// Wraps the pieces in the smallest document that loads. The XML header is needed, since a text
// without it is refused as an invalid file. The root's text "T" differs on purpose from the names
// used for registration, so a test can tell the two apart.
std::string Grammar(const std::string& parser_section, const std::string& rules = "<program/>") {
  return "<?xml version=\"1.0\"?><language text=\"T\">" + parser_section + rules + "</language>";
}

TEST(LanguageRegistry, FindsNamesIgnoringCaseAndReplacesOnReRegistration) {
  // Registrations outlive the test that makes them, so the tests here use names of their own and
  // leave the built-in language alone.
  RegisterLanguage("RegistryTestLang", "first");
  EXPECT_EQ(FindLanguageGrammar("registrytestlang"), "first");
  RegisterLanguage("REGISTRYTESTLANG", "second");
  // The second registration differs only in case, so it must replace the first entry and not stand
  // beside it.
  EXPECT_EQ(FindLanguageGrammar("RegistryTestLang"), "second");
}

TEST(LanguageRegistry, PascalScriptIsThereFromTheStart) {
  EXPECT_EQ(FindLanguageGrammar("pascalscript"), std::string(PascalScriptGrammar()));
}

TEST(LanguageRegistry, UnknownNameRaisesWithTheName) {
  try {
    FindLanguageGrammar("Klingon");
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Language 'Klingon' not found");
  }
}

TEST(LoadGrammar, GrammarWithoutParserLeavesTheTokenizerAtItsDefaults) {
  RegisterLanguage("NoParserLang", Grammar(""));
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");  // leaves reserved words and settings behind
  parser.LoadGrammar("NoParserLang");
  const TfsParser& tokenizer = parser.Tokenizer();
  // PascalScript reserved its words a moment ago. Finding none shows that a load starts from the
  // defaults, even when the new grammar has no parser section to set anything.
  EXPECT_TRUE(tokenizer.ReservedWords().empty());
  EXPECT_EQ(tokenizer.commentline1, "//");
  EXPECT_EQ(tokenizer.commentblock1.open, "{");
  EXPECT_EQ(tokenizer.commentblock2.close, "*)");
  EXPECT_EQ(tokenizer.stringquotes, "'");
  EXPECT_EQ(tokenizer.hexsequence, "$");
  EXPECT_TRUE(tokenizer.skipeol);
  EXPECT_TRUE(parser.NeedDeclare());
  // The name is the one passed to LoadGrammar, not the text "T" in the document's root.
  EXPECT_EQ(parser.LanguageName(), "NoParserLang");
}

TEST(LoadGrammar, FlagSettingsChangeOnlyForTheirOneValue) {
  struct Case {
    const char* element;
    const char* value;
    bool skipeol, casesensitive, need_declare;
  };
  // The defaults are skipeol on, casesensitive off and need_declare on. Only "0" turns skipeol or
  // declarevars off, and only "1" turns casesensitive on. Other values, such as "false" or "yes",
  // leave the default, so they are not read as booleans. Element names match in any case.
  const Case cases[] = {
      {"skipeol", "0", false, false, true},       {"skipeol", "1", true, false, true},
      {"skipeol", "false", true, false, true},    {"casesensitive", "1", true, true, true},
      {"casesensitive", "0", true, false, true},  {"casesensitive", "yes", true, false, true},
      {"declarevars", "0", true, false, false},   {"declarevars", "1", true, false, true},
      {"DeclareVars", "0", true, false, false},   {"SKIPEOL", "0", false, false, true},
  };
  for (const Case& c : cases) {
    // Names that differ only in case, as with declarevars and DeclareVars, share one registry
    // entry. That does no harm because each round registers its grammar just before loading it.
    const std::string name = std::string("FlagLang_") + c.element + c.value;
    RegisterLanguage(name, Grammar(std::string("<parser><") + c.element + " text=\"" + c.value + "\"/></parser>"));
    TfsParserHost host;
    TfsILParser parser(host);
    parser.LoadGrammar(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(parser.Tokenizer().skipeol, c.skipeol);
    EXPECT_EQ(parser.Tokenizer().casesensitive, c.casesensitive);
    EXPECT_EQ(parser.NeedDeclare(), c.need_declare);
  }
}

TEST(LoadGrammar, TextSettingsReachTheTokenizer) {
  // A comment block's text holds its opening and closing marks with a comma between them.
  // Character references are decoded before the split, so "&#60;!,!&#62;" gives "<!" and "!>".
  RegisterLanguage("TextSettingsLang",
                   Grammar("<parser><identchars text=\"abc\"/><commentline1 text=\"#\"/>"
                           "<commentline2 text=\"--\"/><commentblock1 text=\"/*,*/\"/>"
                           "<commentblock2 text=\"&#60;!,!&#62;\"/><stringquotes text=\"&#34;\"/>"
                           "<hexsequence text=\"0x\"/><skipchar text=\"_\"/>"
                           "<keywords><Foo/><bar/></keywords></parser>"));
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("TextSettingsLang");
  const TfsParser& tokenizer = parser.Tokenizer();
  EXPECT_TRUE(tokenizer.identchars['a']);
  // The listed characters replace the default set and do not add to it, so a letter left out is no
  // longer part of an identifier.
  EXPECT_FALSE(tokenizer.identchars['d']);
  EXPECT_EQ(tokenizer.commentline1, "#");
  EXPECT_EQ(tokenizer.commentline2, "--");
  EXPECT_EQ(tokenizer.commentblock1.open, "/*");
  EXPECT_EQ(tokenizer.commentblock1.close, "*/");
  EXPECT_EQ(tokenizer.commentblock2.open, "<!");
  EXPECT_EQ(tokenizer.commentblock2.close, "!>");
  EXPECT_EQ(tokenizer.stringquotes, "\"");
  EXPECT_EQ(tokenizer.hexsequence, "0x");
  EXPECT_EQ(tokenizer.skipchar, "_");
  // Reserved words come from the element names under keywords. They match in any case here because
  // this grammar leaves casesensitive off.
  EXPECT_TRUE(tokenizer.IsReservedWord("FOO"));
  EXPECT_TRUE(tokenizer.IsReservedWord("Bar"));
  EXPECT_EQ(tokenizer.ReservedWords().size(), 2u);
}

TEST(LoadGrammar, PascalScriptReservesItsWordsInAnyCase) {
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  for (const char* word : {"Begin", "BEGIN", "begin", "xor", "Goto", "LABEL"})
    EXPECT_TRUE(parser.Tokenizer().IsReservedWord(word)) << word;
  // Type names and Result are ordinary identifiers, a word that only begins like a reserved one
  // does not match, and "type" is not among this grammar's keywords.
  for (const char* word : {"Integer", "Result", "beginx", "type"})
    EXPECT_FALSE(parser.Tokenizer().IsReservedWord(word)) << word;
}

TEST(LoadGrammar, UnknownLanguageResetsTheTokenizerButKeepsTheGrammar) {
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  EXPECT_THROW(parser.LoadGrammar("Nope"), Exception);
  // The name and the tokenizer change before the lookup fails, while the grammar document is
  // replaced only after a successful one. After the exception the parser therefore holds the new
  // name, an empty word list and the old rules.
  EXPECT_EQ(parser.LanguageName(), "Nope");
  EXPECT_TRUE(parser.Tokenizer().ReservedWords().empty());
  EXPECT_EQ(parser.GrammarDocument().Root()->Prop("text"), "PascalScript");
}

TEST(LoadGrammar, MalformedGrammarRaisesInvalidFileFormat) {
  RegisterLanguage("BrokenLang", "<language><program></language>");  // no header
  TfsParserHost host;
  TfsILParser parser(host);
  try {
    // Registering takes any text unread, so a broken grammar shows up only when it is loaded.
    parser.LoadGrammar("BrokenLang");
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Invalid file format");
  }
}

}  // namespace
}  // namespace kx
