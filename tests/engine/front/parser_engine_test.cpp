// The grammar-driven matching itself, on small grammars made for each
// behaviour: backtracking, loops, optional parts, terminals and their
// attributes, errors and the language directive.
#include <gtest/gtest.h>

#include <string>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_languages.h"
#include "tests/engine/front/parser_test_support.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

using test::TreeText;

constexpr const char* kErrors =
    "<errors><err1 text=\"one\"/><err2 text=\"two\"/><err3 text=\"three\"/></errors>";

// Registers a grammar made of the given parser settings and rules.
std::string Lang(const std::string& name, const std::string& rules, const std::string& settings = "") {
  RegisterLanguage(name, "<?xml version=\"1.0\"?><language text=\"" + name + "\"><parser>" + settings + kErrors +
                             "<keywords><begin/><end/></keywords></parser><types><Integer type=\"int\"/></types>" +
                             rules + "</language>");
  return name;
}

test::ParseOutcome ParseWith(const std::string& language, const std::string& text) {
  return test::Parse(text, nullptr, language);
}

struct Case {
  const char* text;
  bool ok;
  const char* error;     // ErrorText
  const char* location;  // ErrorLocation
  const char* body;      // the tree between <program> and <types>, when ok
};

void Check(const std::string& language, const Case& c) {
  SCOPED_TRACE(std::string(language) + ": [" + c.text + "]");
  const test::ParseOutcome result = ParseWith(language, c.text);
  EXPECT_EQ(result.ok, c.ok);
  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(result.location, c.location);
  if (c.ok) {
    EXPECT_EQ(result.tree, std::string("<program>") + c.body +
                               "<types><Integer type=\"int\"/></types></program>");
  }
}

TEST(ParserEngine, SwitchDiscardsTheOutputOfAFailedAlternative) {
  const std::string lang = Lang("SwitchLang",
                                "<program><switch>"
                                "<sequence><ident add=\"a\"/><ident add=\"a2\"/><char text=\";\"/></sequence>"
                                "<sequence><ident add=\"b\"/><char text=\".\"/></sequence>"
                                "</switch></program>");
  const Case cases[] = {
      {"x y;", true, "", "", "<a text=\"x\" pos=\"1:2\"/><a2 text=\"y\" pos=\"1:4\"/>"},
      {"x .", true, "", "", "<b text=\"x\" pos=\"1:2\"/>"},
      {"x y .", false, "", "", ""},  // no alternative, and no err on the switch
  };
  for (const Case& c : cases) Check(lang, c);
}

TEST(ParserEngine, LoopForgivesItsLastIterationButNotItsError) {
  const std::string lang = Lang("LoopLang",
                                "<program><loop><ident add=\"i\" err=\"err1\"/><char text=\";\" err=\"err2\"/>"
                                "</loop><char text=\".\" err=\"err3\"/></program>");
  const Case cases[] = {
      // the third iteration fails at once: the loop is forgiven, its err1 is not
      {"a; b; .", false, "one", "1:7", ""},
      {"a; 1 .", false, "one", "1:4", ""},
      // it fails part-way: err2 at the missing ";"
      {"a; b .", false, "two", "1:6", ""},
      // one iteration: the loop's result is that iteration's
      {"a .", false, "two", "1:3", ""},
      {".", false, "one", "1:1", ""},
  };
  for (const Case& c : cases) Check(lang, c);
}

TEST(ParserEngine, TermAndSkipLetALoopEndCleanly) {
  const std::string term = Lang("TermLang",
                                "<program><loop><ident add=\"i\" err=\"err1\" term=\"1\"/>"
                                "<char text=\";\" err=\"err2\"/></loop><keyword text=\"end\"/></program>");
  const Case term_cases[] = {
      {"a; b; end", true, "", "", "<i text=\"a\" pos=\"1:2\"/><i text=\"b\" pos=\"1:5\"/>"},
      {"a; b end", false, "two", "1:6", ""},  // not the term element: still an error
  };
  for (const Case& c : term_cases) Check(term, c);

  const std::string skip = Lang("SkipLang",
                                "<program><loop skip=\"1\"><ident add=\"i\"/><char text=\":\" err=\"err2\"/>"
                                "</loop><keyword text=\"end\" err=\"err3\"/></program>");
  const Case skip_cases[] = {
      // the failed second iteration leaves its ident behind, and its error is forgiven
      {"a: b end", true, "", "", "<i text=\"a\" pos=\"1:2\"/><i text=\"b\" pos=\"1:5\"/>"},
      {"a end", false, "two", "1:3", ""},  // one iteration forgives nothing
  };
  for (const Case& c : skip_cases) Check(skip, c);
}

TEST(ParserEngine, LoopSeparatorsAndLoopsThatConsumeNothing) {
  const std::string lang = Lang("SeparatorLang",
                                "<program><optionalloop text=\",\" err=\"err2\"><number add=\"n\"/></optionalloop>"
                                "<char text=\".\" err=\"err3\"/></program>");
  const Case cases[] = {
      {"1, 2 ,3.", true, "", "",
       "<n text=\"1\" pos=\"1:2\"/><n text=\"2\" pos=\"1:5\"/><n text=\"3\" pos=\"1:8\"/>"},
      {".", true, "", "", ""},                           // zero iterations
      // a trailing separator fails the loop, with the loop's error behind it
      {"1, .", false, "two", "1:4", ""},
      {"1 2.", false, "three", "1:3", ""},
  };
  for (const Case& c : cases) Check(lang, c);

  // A body that matches without reading anything stops the loop.
  const std::string empty = Lang("EmptyBodyLang",
                                 "<program><loop><optional><number add=\"n\"/></optional></loop>"
                                 "<char text=\".\"/></program>");
  Check(empty, {"1.", true, "", "", "<n text=\"1\" pos=\"1:2\"/>"});
  Check(empty, {".", true, "", "", ""});
}

TEST(ParserEngine, OptionalAndFailedRulesLeaveNoOutputBehind) {
  const std::string lang = Lang("OptionalLang",
                                "<program><optional><ident add=\"x\"/><char text=\"=\"/></optional>"
                                "<pair/><ident add=\"last\"/></program>"
                                "<pair><optional><ident add=\"p\"/><ident add=\"q\"/><char text=\"!\"/></optional></pair>");
  const Case cases[] = {
      {"a = b", true, "", "", "<x text=\"a\" pos=\"1:2\"/><last text=\"b\" pos=\"1:6\"/>"},
      {"p q ! z", true, "", "",
       "<p text=\"p\" pos=\"1:2\"/><q text=\"q\" pos=\"1:4\"/><last text=\"z\" pos=\"1:8\"/>"},
      // both optional parts match a word or two and then fail: the words are
      // read again by what follows, and only that reading is in the tree
      {"a b c", true, "", "", "<last text=\"a\" pos=\"1:2\"/>"},
  };
  for (const Case& c : cases) Check(lang, c);
}

TEST(ParserEngine, TerminalsAndTheirAttributes) {
  const std::string lang =
      Lang("TerminalLang",
           "<program><keyword text=\"BEGIN\" node=\"start\"/><char text=\"=\" skip=\"0\" add=\"eq\"/>"
           "<string add=\"s\"/><keyword add=\"k\" addtext=\"&#60;kw&#62;\"/><char text=\"&#60;\"/><frstring/>"
           "<char text=\"&#62;\"/><number add=\"n\"/><item node=\"wrapped\"/><keyword text=\"end\"/></program>"
           "<item><ident add=\"id\"/></item>");
  Check(lang, {"Begin= 'a\"b' Foo <x<y>z> $1F q end", true, "", "",
               "<start pos=\"1:1\"/><eq text=\"=\" pos=\"1:7\"/>"
               "<s text=\"'a&#34;b'\" pos=\"1:13\"/><k text=\"&#60;kw&#62;\" pos=\"1:17\"/>"
               "<dsgn pos=\"1:24\"><node text=\"Get\" pos=\"1:24\"/><expr pos=\"1:24\">"
               "<string text=\"'x&#60;y&#62;z'\" pos=\"1:24\"/></expr></dsgn>"
               "<n text=\"$1F\" pos=\"1:29\"/><wrapped pos=\"1:30\"><id text=\"q\" pos=\"1:31\"/></wrapped>"});
  // "=" must stand right behind BEGIN; end is reserved, so no ident
  Check(lang, {"Begin = 'a'", false, "", "", ""});
}

// Attribute names compare ignoring case, the first attribute of a name
// counts, and a name is one only at the start of the attribute text or
// behind a blank.
TEST(ParserEngine, GrammarAttributesAreFoundAsTheReaderFindsThem) {
  const std::string lang = Lang("AttributeLang",
                                "<program><sequence Node=\"Wrap\" xnode=\"no\">"
                                "<ident ADD=\"id\" Add=\"second\" xerr=\"err1\"/>"
                                "<char TEXT=\";\" ERR=\"err2\" text=\",\"/>"
                                "<keyword text=\"END\" addtext=\"&#60;e&#62;\" add=\"k\" err=\"err3\"/>"
                                "</sequence></program>");
  const Case cases[] = {
      {"x; end", true, "", "",
       // (a node on an element that is not a rule wraps what came before
       // its children: nothing here)
       "<wrap pos=\"1:1\"/><id text=\"x\" pos=\"1:2\"/><k text=\"&#60;e&#62;\" pos=\"1:7\"/>"},
      {"x, end", false, "two", "1:2", ""},
      {"x; y", false, "three", "1:4", ""},
  };
  for (const Case& c : cases) Check(lang, c);
}

TEST(ParserEngine, CaseSensitiveGrammarsWantLowerCaseKeywords) {
  const std::string lang = Lang("CaseLang", "<program><keyword text=\"BEGIN\" add=\"b\"/></program>",
                                "<casesensitive text=\"1\"/>");
  Check(lang, {"begin", true, "", "", "<b text=\"begin\" pos=\"1:6\"/>"});
  Check(lang, {"Begin", false, "", "", ""});
  const std::string lax = Lang("NoCaseLang", "<program><keyword text=\"begin\" add=\"b\"/></program>");
  Check(lax, {"BEGIN", true, "", "", "<b text=\"BEGIN\" pos=\"1:6\"/>"});
}

TEST(ParserEngine, LineEndsWhenTheGrammarMakesThemSignificant) {
  const std::string lang = Lang("EolLang",
                                "<program><loop><ident add=\"w\"/><eol err=\"err1\"/></loop></program>",
                                "<skipeol text=\"0\"/>");
  // Only CR makes a line end significant (LF stays a blank for the tokenizer).
  Check(lang, {"a\r\nb // note\r\n\r\nc\r\n", true, "", "",
               "<w text=\"a\" pos=\"1:2\"/><w text=\"b\" pos=\"2:2\"/><w text=\"c\" pos=\"4:2\"/>"});
  Check(lang, {"a b\n", false, "one", "1:3", ""});
}

TEST(ParserEngine, ErrorsReportTheFirstMessageAtTheFirstToken) {
  const std::string lang = Lang("ErrorLang",
                                "<program><ident/><sub err=\"err2\"/></program>"
                                "<sub><char text=\"(\"/><ident err=\"err1\"/><char text=\")\" err=\"err3\"/></sub>");
  const Case cases[] = {
      {"a (b)", true, "", "", ""},
      {"a\n  { note }\n  x", false, "two", "3:3", ""},  // the position skips blanks and comments
      {"a (  )", false, "one", "1:6", ""},            // the inner error is the first recorded
      {"a (b", false, "three", "1:5", ""},
  };
  for (const Case& c : cases) Check(lang, c);
  // An err that names no errors entry is no error at all.
  const std::string unnamed = Lang("UnnamedErrLang", "<program><ident err=\"err99\"/></program>");
  Check(unnamed, {"1", false, "", "", ""});
}

TEST(ParserEngine, MissingRuleRaisesOnlyWhenReached) {
  const std::string lang = Lang("MissingRuleLang",
                                "<program><switch><ident add=\"i\"/><nosuchrule/></switch></program>");
  Check(lang, {"a", true, "", "", "<i text=\"a\" pos=\"1:2\"/>"});
  try {
    ParseWith(lang, "1");
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Invalid language definition");
  }
  const std::string no_program = Lang("NoProgramLang", "<other/>");
  EXPECT_THROW(ParseWith(no_program, "a"), Exception);
}

TEST(ParserEngine, TreeIsReplacedOnlyOnSuccess) {
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  ASSERT_TRUE(parser.BuildSyntaxTree("begin a end."));
  const std::string good = TreeText(parser.SyntaxTree());
  EXPECT_FALSE(parser.BuildSyntaxTree("begin a b end."));
  EXPECT_EQ(TreeText(parser.SyntaxTree()), good);
  EXPECT_EQ(host.ErrorText, "';' expected");
  ASSERT_TRUE(parser.BuildSyntaxTree("begin end."));
  EXPECT_EQ(host.ErrorText, "");
  EXPECT_EQ(host.ErrorLocation, "");
}

TEST(ParserEngine, LanguageDirectiveSelectsTheGrammarAndKeepsPositions) {
  const std::string lang = Lang("DirectiveLang", "<program><ident add=\"i\" err=\"err1\"/></program>");
  const struct {
    const char* text;
    bool ok;
    const char* error;
    const char* location;
  } cases[] = {
      {"#language DirectiveLang\nfoo", true, "", ""},        // LF alone ends the name
      {"#language  DirectiveLang \r\nfoo", true, "", ""},    // blanks trimmed, CR LF skipped
      {"#LANGUAGE DirectiveLang\r\n  1", false, "one", "2:3"},
      {"#language PascalScript\nbegin x = 1 end.", false, "';' expected", "2:9"},
      {"#lang DirectiveLang\nfoo", false, "'BEGIN' expected", "1:1"},  // no directive: parsed as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TfsParserHost host;
    TfsILParser parser(host);
    parser.LoadGrammar("PascalScript");
    EXPECT_EQ(parser.BuildSyntaxTree(c.text), c.ok);
    EXPECT_EQ(host.ErrorText, c.error);
    EXPECT_EQ(host.ErrorLocation, c.location);
  }
  TfsParserHost host;
  TfsILParser parser(host);
  parser.LoadGrammar("PascalScript");
  EXPECT_THROW(parser.BuildSyntaxTree("#language Nowhere\nbegin end."), Exception);
  EXPECT_TRUE(parser.BuildSyntaxTree("#language DirectiveLang\nfoo"));
  EXPECT_EQ(TreeText(parser.SyntaxTree()),
            "<program><i text=\"foo\" pos=\"2:4\"/><types><Integer type=\"int\"/></types></program>");
}

}  // namespace
}  // namespace kx
