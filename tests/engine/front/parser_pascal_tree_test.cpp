// The syntax trees of PascalScript constructs: element names, order and
// the pos / pos1 positions.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/front/parser_test_support.h"

namespace kx {
namespace {

using test::Parse;
using testing::Statements;

// Parses short scripts and compares the written-out tree with literal text, so a changed element
// name, order or position fails. Two position habits run through the expected strings: an element
// for a single token carries the column just behind that token, while a construct carries the
// column where it, or its content, begins. In this script x stands at column 3, so assignstmt and
// dsgn say 3:3 but the node for x says 3:4.
TEST(PascalScriptTree, WorkedExampleComesOutExactly) {
  const test::ParseOutcome outcome = Parse("begin\n\n  x := a[1] + f(2);\nend.");
  // Stops here on a failed parse, so the parser's own message and location are shown instead of a
  // long mismatch against a tree that was not built.
  ASSERT_TRUE(outcome.ok) << outcome.error << " at " << outcome.location;
  // The outer expr runs from a at column 8 to pos1 3:19, the column behind the closing
  // parenthesis. An index leaves a "[" node before its expr, while a call argument follows the
  // name as a bare expr, which is how a[1] and f(2) stay distinguishable.
  EXPECT_EQ(Statements(outcome.tree),
            "<assignstmt pos=\"3:3\">"
            "<dsgn pos=\"3:3\"><node text=\"x\" pos=\"3:4\"/></dsgn>"
            "<expr pos=\"3:8\" pos1=\"3:19\">"
            "<dsgn pos=\"3:8\"><node text=\"a\" pos=\"3:9\"/><node text=\"[\" pos=\"3:10\"/>"
            "<expr pos=\"3:10\" pos1=\"3:11\"><number text=\"1\" pos=\"3:11\"/></expr></dsgn>"
            "<op text=\"+\" pos=\"3:14\"/>"
            "<dsgn pos=\"3:15\"><node text=\"f\" pos=\"3:16\"/>"
            "<expr pos=\"3:17\" pos1=\"3:18\"><number text=\"2\" pos=\"3:18\"/></expr></dsgn>"
            "</expr></assignstmt>");
  // The comparison above covers only what the main block holds, so the wrapping program and
  // compoundstmt elements are checked here and on the next line.
  EXPECT_TRUE(outcome.tree.starts_with("<program><compoundstmt pos=\"1:1\"><assignstmt ")) << outcome.tree;
  EXPECT_TRUE(outcome.tree.ends_with("</assignstmt></compoundstmt><types/></program>")) << outcome.tree;
}

// Shared by the two table tests, which read the tree field differently: Statements compares it
// with all that the main block holds, ExpressionsAndDesignators only with the inside of the
// assigned expression.
struct TreeCase {
  const char* statements;  // placed between "begin " and " end."
  const char* tree;        // what the main block then holds
};

TEST(PascalScriptTree, Statements) {
  // The cases lean on empty parts. An empty then branch still gives a thenstmt, placed at the next
  // token (1:17, where else begins), but an empty while or with body adds nothing. The else part
  // of a case sits directly in casestmt, without the elsestmt wrapper an if has. For 3..4 the
  // range element holds one dot and the column behind it, 1:28, between the two bounds.
  const TreeCase cases[] = {
      {"if c then else x",
       "<ifstmt pos=\"1:7\"><expr pos=\"1:10\" pos1=\"1:11\"><dsgn pos=\"1:10\"><node text=\"c\" pos=\"1:11\"/></dsgn>"
       "</expr><thenstmt pos=\"1:17\"/><elsestmt pos=\"1:22\"><callstmt pos=\"1:22\"><dsgn pos=\"1:22\">"
       "<node text=\"x\" pos=\"1:23\"/></dsgn></callstmt></elsestmt></ifstmt>"},
      {"case x of 1: a; 2, 3..4: ; else c end",
       "<casestmt pos=\"1:7\"><expr pos=\"1:12\" pos1=\"1:13\"><dsgn pos=\"1:12\"><node text=\"x\" pos=\"1:13\"/>"
       "</dsgn></expr><caseselector pos=\"1:17\"><set pos=\"1:17\"><expr pos=\"1:17\" pos1=\"1:18\">"
       "<number text=\"1\" pos=\"1:18\"/></expr></set><callstmt pos=\"1:20\"><dsgn pos=\"1:20\">"
       "<node text=\"a\" pos=\"1:21\"/></dsgn></callstmt></caseselector><caseselector pos=\"1:23\">"
       "<set pos=\"1:23\"><expr pos=\"1:23\" pos1=\"1:24\"><number text=\"2\" pos=\"1:24\"/></expr>"
       "<expr pos=\"1:26\" pos1=\"1:27\"><number text=\"3\" pos=\"1:27\"/></expr><range text=\".\" pos=\"1:28\"/>"
       "<expr pos=\"1:29\" pos1=\"1:30\"><number text=\"4\" pos=\"1:30\"/></expr></set></caseselector>"
       "<callstmt pos=\"1:39\"><dsgn pos=\"1:39\"><node text=\"c\" pos=\"1:40\"/></dsgn></callstmt></casestmt>"},
      {"for i := 9 downto 0 do break",
       "<forstmt pos=\"1:7\"><ident text=\"i\" pos=\"1:12\"/><expr pos=\"1:16\" pos1=\"1:17\">"
       "<number text=\"9\" pos=\"1:17\"/></expr><downto text=\"downto\" pos=\"1:24\"/>"
       "<expr pos=\"1:25\" pos1=\"1:26\"><number text=\"0\" pos=\"1:26\"/></expr><break pos=\"1:30\"/></forstmt>"},
      {"while a do; repeat continue; exit until b",
       "<whilestmt pos=\"1:7\"><expr pos=\"1:13\" pos1=\"1:14\"><dsgn pos=\"1:13\"><node text=\"a\" pos=\"1:14\"/>"
       "</dsgn></expr></whilestmt><repeatstmt pos=\"1:19\"><continue pos=\"1:26\"/><exit pos=\"1:36\"/>"
       "<expr pos=\"1:47\" pos1=\"1:48\"><dsgn pos=\"1:47\"><node text=\"b\" pos=\"1:48\"/></dsgn></expr>"
       "</repeatstmt>"},
      {"try a finally end; try except b end",
       "<trystmt pos=\"1:7\"><callstmt pos=\"1:11\"><dsgn pos=\"1:11\"><node text=\"a\" pos=\"1:12\"/></dsgn>"
       "</callstmt><finallystmt pos=\"1:21\"/></trystmt><trystmt pos=\"1:26\"><exceptstmt pos=\"1:37\">"
       "<callstmt pos=\"1:37\"><dsgn pos=\"1:37\"><node text=\"b\" pos=\"1:38\"/></dsgn></callstmt></exceptstmt>"
       "</trystmt>"},
      {"with a, b do",
       "<with pos=\"1:7\"><dsgn pos=\"1:12\"><node text=\"a\" pos=\"1:13\"/></dsgn><dsgn pos=\"1:15\">"
       "<node text=\"b\" pos=\"1:16\"/></dsgn></with>"},
      {"begin end",
       "<compoundstmt pos=\"1:7\"/>"},
  };
  for (const TreeCase& c : cases) {
    // Names the script in each failure message, as the loop runs all cases through the same
    // assertions.
    SCOPED_TRACE(c.statements);
    // The prefix is six characters long, so each case's text starts at column 7. Changing it
    // shifts the expected positions of both tables.
    const test::ParseOutcome outcome = Parse(std::string("begin ") + c.statements + " end.");
    // A failed parse ends the whole test and the remaining cases do not run, whereas a tree
    // mismatch below is reported and the loop goes on.
    ASSERT_TRUE(outcome.ok) << outcome.error << " at " << outcome.location;
    EXPECT_EQ(Statements(outcome.tree), c.tree);
  }
}

TEST(PascalScriptTree, ExpressionsAndDesignators) {
  // Operators and operands come out as one flat list in source order, with no nesting for
  // precedence; only parentheses open an inner expr, between two op elements. Operator words are
  // lowercased (MOD gives mod), doubled quotes are merged and #65 becomes 'A', but $1F keeps its
  // spelling. Markup characters appear as numeric entities such as &#62;. The raw text between <
  // and > becomes a call of Get with one string argument, and its expr has no pos1.
  const TreeCase cases[] = {
      {"x := -a",
       "<op text=\"unminus\" pos=\"1:13\"/><dsgn pos=\"1:13\"><node text=\"a\" pos=\"1:14\"/></dsgn>"},
      {"x := (1)",
       "<op text=\"(\" pos=\"1:13\"/><expr pos=\"1:13\" pos1=\"1:14\"><number text=\"1\" pos=\"1:14\"/></expr>"
       "<op text=\")\" pos=\"1:15\"/>"},
      {"x := not 1 >= 2",
       "<op text=\"not\" pos=\"1:15\"/><number text=\"1\" pos=\"1:17\"/><op text=\"&#62;=\" pos=\"1:20\"/>"
       "<number text=\"2\" pos=\"1:22\"/>"},
      {"x := 1<>2<=3<4>5=6",
       "<number text=\"1\" pos=\"1:13\"/><op text=\"&#60;&#62;\" pos=\"1:15\"/><number text=\"2\" pos=\"1:16\"/>"
       "<op text=\"&#60;=\" pos=\"1:18\"/><number text=\"3\" pos=\"1:19\"/><op text=\"&#60;\" pos=\"1:20\"/>"
       "<number text=\"4\" pos=\"1:21\"/><op text=\"&#62;\" pos=\"1:22\"/><number text=\"5\" pos=\"1:23\"/>"
       "<op text=\"=\" pos=\"1:24\"/><number text=\"6\" pos=\"1:25\"/>"},
      {"x := 1 Div 2 MOD 3 and 4 shl 5 shr 6 / 7 * 8",
       "<number text=\"1\" pos=\"1:13\"/><op text=\"div\" pos=\"1:17\"/><number text=\"2\" pos=\"1:19\"/>"
       "<op text=\"mod\" pos=\"1:23\"/><number text=\"3\" pos=\"1:25\"/><op text=\"and\" pos=\"1:29\"/>"
       "<number text=\"4\" pos=\"1:31\"/><op text=\"shl\" pos=\"1:35\"/><number text=\"5\" pos=\"1:37\"/>"
       "<op text=\"shr\" pos=\"1:41\"/><number text=\"6\" pos=\"1:43\"/><op text=\"/\" pos=\"1:45\"/>"
       "<number text=\"7\" pos=\"1:47\"/><op text=\"*\" pos=\"1:49\"/><number text=\"8\" pos=\"1:51\"/>"},
      {"x := a or b xor c + d - e in f is g",
       "<dsgn pos=\"1:12\"><node text=\"a\" pos=\"1:13\"/></dsgn><op text=\"or\" pos=\"1:16\"/>"
       "<dsgn pos=\"1:17\"><node text=\"b\" pos=\"1:18\"/></dsgn><op text=\"xor\" pos=\"1:22\"/>"
       "<dsgn pos=\"1:23\"><node text=\"c\" pos=\"1:24\"/></dsgn><op text=\"+\" pos=\"1:26\"/>"
       "<dsgn pos=\"1:27\"><node text=\"d\" pos=\"1:28\"/></dsgn><op text=\"-\" pos=\"1:30\"/>"
       "<dsgn pos=\"1:31\"><node text=\"e\" pos=\"1:32\"/></dsgn><op text=\"in\" pos=\"1:35\"/>"
       "<dsgn pos=\"1:36\"><node text=\"f\" pos=\"1:37\"/></dsgn><op text=\"is\" pos=\"1:40\"/>"
       "<dsgn pos=\"1:41\"><node text=\"g\" pos=\"1:42\"/></dsgn>"},
      {"x := 'it''s' + #65 + $1F + 2.5e3",
       "<string text=\"'it's'\" pos=\"1:19\"/><op text=\"+\" pos=\"1:21\"/><string text=\"'A'\" pos=\"1:25\"/>"
       "<op text=\"+\" pos=\"1:27\"/><number text=\"$1F\" pos=\"1:31\"/><op text=\"+\" pos=\"1:33\"/>"
       "<number text=\"2.5e3\" pos=\"1:39\"/>"},
      {"x := '\"<&>'",
       "<string text=\"'&#34;&#60;&#38;&#62;'\" pos=\"1:18\"/>"},
      {"x := [1, 2..3]",
       "<set pos=\"1:13\"><expr pos=\"1:13\" pos1=\"1:14\"><number text=\"1\" pos=\"1:14\"/></expr>"
       "<expr pos=\"1:16\" pos1=\"1:17\"><number text=\"2\" pos=\"1:17\"/></expr><range text=\".\" pos=\"1:18\"/>"
       "<expr pos=\"1:19\" pos1=\"1:20\"><number text=\"3\" pos=\"1:20\"/></expr></set>"},
      {"x := @a.b[1, 2](3)",
       "<dsgn pos=\"1:12\"><addr text=\"@\" pos=\"1:13\"/><node text=\"a\" pos=\"1:14\"/>"
       "<node text=\"b\" pos=\"1:16\"/><node text=\"[\" pos=\"1:17\"/><expr pos=\"1:17\" pos1=\"1:18\">"
       "<number text=\"1\" pos=\"1:18\"/></expr><expr pos=\"1:20\" pos1=\"1:21\"><number text=\"2\" pos=\"1:21\"/>"
       "</expr><expr pos=\"1:23\" pos1=\"1:24\"><number text=\"3\" pos=\"1:24\"/></expr></dsgn>"},
      {"x := < a 'b' [c] >",
       "<dsgn pos=\"1:24\"><node text=\"Get\" pos=\"1:24\"/><expr pos=\"1:24\">"
       "<string text=\"' a 'b' [c] '\" pos=\"1:24\"/></expr></dsgn>"},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.statements);
    const test::ParseOutcome outcome = Parse(std::string("begin ") + c.statements + " end.");
    ASSERT_TRUE(outcome.ok) << outcome.error << " at " << outcome.location;
    const std::string statements = Statements(outcome.tree);
    // assignstmt, then the target x, then the expression: keep what the expression holds
    const std::size_t expr = statements.find("<expr ");
    ASSERT_NE(expr, std::string::npos) << statements;
    // The first ">" closes the opening tag, since its attributes hold nothing but positions.
    // Cutting behind it leaves the outer pos and pos1 uncompared in this test.
    const std::size_t body = statements.find('>', expr) + 1;
    // Searches from the end for the two closing tags together, because inner expr elements, as in
    // (1) or a call argument, close earlier with the same </expr>.
    const std::size_t end = statements.rfind("</expr></assignstmt>");
    ASSERT_NE(end, std::string::npos) << statements;
    EXPECT_EQ(statements.substr(body, end - body), c.tree);
  }
}

TEST(PascalScriptTree, Declarations) {
  // Each declaration has its own line, so the line number in a position tells which one an element
  // came from.
  const test::ParseOutcome outcome = Parse(
      "const c = 1;\n"
      "var a, b: array[1..2, 3] of Integer = 0;\n"
      "procedure P(var x: Integer; const y: string = 'q'); begin end;\n"
      "function F: Boolean; var r: Integer; begin end;\n"
      "begin end.");
  ASSERT_TRUE(outcome.ok) << outcome.error << " at " << outcome.location;
  // Here the whole tree is compared, including the empty types element behind the main block. A
  // const or var element is placed at its first name (1:7), a procedure or function at its keyword
  // (3:1). Names declared together share one type and one init. The dimension 1..2 gives a dim
  // with two expr and no range element, while 3 gives one expr. A var parameter is marked by
  // varparams before it; the const one leaves no mark.
  EXPECT_EQ(outcome.tree,
            "<program>"
            "<const pos=\"1:7\"><ident text=\"c\" pos=\"1:8\"/><expr pos=\"1:11\" pos1=\"1:12\">"
            "<number text=\"1\" pos=\"1:12\"/></expr></const>"
            "<var pos=\"2:5\"><ident text=\"a\" pos=\"2:6\"/><ident text=\"b\" pos=\"2:9\"/><array pos=\"2:11\">"
            "<dim pos=\"2:17\"><expr pos=\"2:17\" pos1=\"2:18\"><number text=\"1\" pos=\"2:18\"/></expr>"
            "<expr pos=\"2:20\" pos1=\"2:21\"><number text=\"2\" pos=\"2:21\"/></expr></dim><dim pos=\"2:23\">"
            "<expr pos=\"2:23\" pos1=\"2:24\"><number text=\"3\" pos=\"2:24\"/></expr></dim></array>"
            "<type text=\"Integer\" pos=\"2:36\"/><init pos=\"2:37\"><expr pos=\"2:39\" pos1=\"2:40\">"
            "<number text=\"0\" pos=\"2:40\"/></expr></init></var>"
            "<procedure pos=\"3:1\"><name text=\"P\" pos=\"3:12\"/><parameters pos=\"3:12\">"
            "<varparams pos=\"3:13\"/><var pos=\"3:17\"><ident text=\"x\" pos=\"3:18\"/>"
            "<type text=\"Integer\" pos=\"3:27\"/></var><var pos=\"3:35\"><ident text=\"y\" pos=\"3:36\"/>"
            "<type text=\"string\" pos=\"3:44\"/><init pos=\"3:45\"><expr pos=\"3:47\" pos1=\"3:50\">"
            "<string text=\"'q'\" pos=\"3:50\"/></expr></init></var></parameters><compoundstmt pos=\"3:53\"/>"
            "</procedure>"
            "<function pos=\"4:1\"><name text=\"F\" pos=\"4:11\"/><type text=\"Boolean\" pos=\"4:20\"/>"
            "<var pos=\"4:26\"><ident text=\"r\" pos=\"4:27\"/><type text=\"Integer\" pos=\"4:36\"/></var>"
            "<compoundstmt pos=\"4:38\"/></function>"
            "<compoundstmt pos=\"5:1\"/><types/></program>");
}

}  // namespace
}  // namespace kx
