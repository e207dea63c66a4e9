// PascalScript programs that must parse, and the syntax errors of those
// that must not: the grammar's message and the line:column of the first
// token of the construct that failed.
#include <gtest/gtest.h>

#include "tests/engine/front/parser_test_support.h"

namespace kx {
namespace {

// Feeds short PascalScript texts to the parser and compares the outcome with the expected message
// and position. Most tests are a table of cases that CheckAll parses one by one, each on its own,
// so their order does not matter. The uses clause test calls the parser directly, because it needs
// a host that counts how often a unit is asked for.
struct Case {
  const char* text;
  const char* error;     // empty: the text parses
  // Line and column as "1:10", both counted from 1; empty when the text parses.
  const char* location;
};

void CheckAll(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const test::ParseOutcome outcome = test::Parse(c->text);
    // The empty message doubles as the mark of a text that must parse, so a case needs no separate
    // flag that could contradict it.
    EXPECT_EQ(outcome.ok, c->error[0] == '\0');
    EXPECT_EQ(outcome.error, c->error);
    EXPECT_EQ(outcome.location, c->location);
    // No table case has a uses clause, so the error is never placed in a unit.
    EXPECT_EQ(outcome.unit, "");
  }
}

// Whatever follows the final period is not parsed, not even an unterminated string. A token
// missing at the end of the text is reported one column behind it: "begin end" has nine
// characters, so the period is expected at 1:10.
TEST(PascalScriptSyntax, ProgramsAndBlocks) {
  const Case cases[] = {
      {"begin end.", "", ""},
      {"BEGIN End.", "", ""},
      {"program x; begin end.", "", ""},
      {"begin end. anything ((( 'unterminated", "", ""},
      {"{ a } (* b { c *) // d\nbegin end.", "", ""},
      {"begin ; ; end.", "", ""},
      {"", "'BEGIN' expected", "1:1"},
      {"x", "'BEGIN' expected", "1:1"},
      {"begin end", "'.' expected", "1:10"},
      {"program; begin end.", "Identifier expected", "1:8"},
      {"program x begin end.", "';' expected", "1:11"},
      {"begin x = 1 end.", "';' expected", "1:9"},
      {"begin x; y", "';' expected", "1:11"},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// The position is that of the token found in place of the expected one. In "var a, : Integer" the
// comma is column 6 and the colon column 8, so the missing name is reported at 1:8. Array bounds
// may not be empty: "array[]" fails at the closing bracket.
TEST(PascalScriptSyntax, Declarations) {
  const Case cases[] = {
      {"var a, b: Integer; begin end.", "", ""},
      {"var a: Integer = 5; b: array of string; begin end.", "", ""},
      {"const a = 1; b = 'x' + a; var c: Integer; begin end.", "", ""},
      {"var a: array[1..10, 5] of Integer; begin end.", "", ""},
      {"var x: Integer begin end.", "';' expected", "1:16"},
      {"const", "Identifier expected", "1:6"},
      {"const a = ; begin end.", "Expression expected", "1:11"},
      {"const a 1; begin end.", "'=' expected", "1:9"},
      {"const a = 1 begin end.", "';' expected", "1:13"},
      {"var a Integer; begin end.", "':' expected", "1:7"},
      {"var a: ; begin end.", "Identifier expected", "1:8"},
      // a name list that took its separator needs the name behind it
      {"var a, : Integer; begin end.", "Identifier expected", "1:8"},
      {"var a: array[1 of Integer; begin end.", "']' expected", "1:16"},
      {"var a: array[] of Integer; begin end.", "Expression expected", "1:14"},
      {"var a: array[1] Integer; begin end.", "'OF' expected", "1:17"},
      {"var a: Integer = ; begin end.", "Expression expected", "1:18"},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// Empty parentheses are accepted, but a semicolon inside a parameter list calls for another
// parameter: in "procedure P(a: Integer; begin" the reserved word at column 25 is refused as a
// name. A function must give its result type, and routines may be nested among the declarations of
// another.
TEST(PascalScriptSyntax, Routines) {
  const Case cases[] = {
      {"procedure P; begin end; begin end.", "", ""},
      {"procedure P(a: Integer; var b, c: string; const d: Integer = 2); begin end; begin end.", "", ""},
      {"function F(x: Integer): Integer; var y: Integer; begin Result := x end; begin end.", "", ""},
      {"procedure P(); begin end; begin end.", "", ""},
      {"procedure P begin end; begin end.", "';' expected", "1:13"},
      {"procedure P; begin end begin end.", "';' expected", "1:24"},
      {"procedure ; begin end; begin end.", "Identifier expected", "1:11"},
      {"function F: ; begin end; begin end.", "Identifier expected", "1:13"},
      {"function F; begin end; begin end.", "':' expected", "1:11"},
      {"procedure P(a: Integer; begin end; begin end.", "Identifier expected", "1:25"},
      {"procedure P; var a: Integer; procedure Q; begin end; begin end; begin end.", "", ""},
      {"procedure P; x; begin end.", "'BEGIN' expected", "1:14"},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// The assignment sign is matched as a colon with "=" directly behind it, which is why "x = 1" in a
// for loop lacks a ':' while "x : = 1" lacks an '=' at the column of the detached sign. In "case x
// of 1: y; else z end" that end closes the case, so the outer block is still open and the error
// comes at 1:33, behind the text.
TEST(PascalScriptSyntax, Statements) {
  const Case cases[] = {
      {"begin if c then else x; end.", "", ""},
      {"begin if a then b else if c then d else e end.", "", ""},
      {"begin case x of 1: a; 2, 3: b; else c end end.", "", ""},
      {"begin case x of 1..5: a; end end.", "", ""},
      {"begin while a do; repeat until b; for i := 1 to 2 do ; end.", "", ""},
      {"begin for i := 9 downto 0 do x; end.", "", ""},
      {"begin try a; b finally c end; try except end end.", "", ""},
      {"begin with a, b.c do d; break; continue; exit end.", "", ""},
      {"begin if x y end.", "'THEN' expected", "1:12"},
      {"begin if then x end.", "Expression expected", "1:10"},
      {"begin while x y end.", "'DO' expected", "1:15"},
      {"begin repeat x end.", "'UNTIL' expected", "1:16"},
      {"begin repeat x until end.", "Expression expected", "1:22"},
      {"begin for i = 1 to 2 do x end.", "':' expected", "1:13"},
      {"begin for 1 := 1 to 2 do x end.", "Identifier expected", "1:11"},
      {"begin for i : = 1 to 2 do x end.", "'=' expected", "1:15"},
      {"begin for i := 1 too 2 do x end.", "'TO' or 'DOWNTO' expected", "1:18"},
      {"begin for i := 1 to 2 x end.", "'DO' expected", "1:23"},
      {"begin try x end.", "'FINALLY' or 'EXCEPT' expected", "1:13"},
      {"begin try x finally y", "'END' expected", "1:22"},
      {"begin try x finally y.", "Identifier expected", "1:23"},  // y. starts a member name
      {"begin case x 1: y end end.", "'OF' expected", "1:14"},
      {"begin case x of 1 y end end.", "':' expected", "1:19"},
      {"begin case x of 1: y; else z; end end.", "", ""},
      {"begin case x of 1: y; else z end", "';' expected", "1:33"},
      {"begin case x of 1: y z end end.", "'END' expected", "1:22"},
      {"begin with do x end.", "Expression expected", "1:12"},
      {"begin with a x end.", "'DO' expected", "1:14"},
      {"begin x : = 1 end.", "'=' expected", "1:11"},
      {"begin x := ; end.", "Expression expected", "1:12"},
  };
  CheckAll(std::begin(cases), std::end(cases));
}

// A range with both periods but no upper bound, "[1..;", is refused at the first period, column
// 14, as if only ']' could follow the 1; with a single period, "[1.;", the second is missed at
// column 15. A set needs at least one element, unlike an index list. An unclosed "<" takes in the
// rest of the text, so its error stands behind the last character, at 1:22.
TEST(PascalScriptSyntax, Expressions) {
  const Case cases[] = {
      {"begin x := -a * (b + c) div 2 mod 3 and not d or e xor f shl 1 shr 2 end.", "", ""},
      {"begin x := (a >= b) or (a <> b) or (a <= b) or (a > b) or (a < b) or (a = b) end.", "", ""},
      {"begin x := a in [1, 2..3] ; y := o is TObject end.", "", ""},
      {"begin x := @f; y := a.b[1, 2].c(3, 'x')(4) end.", "", ""},
      {"begin x := $FF + 1.5e-3 + #65'b'#13 end.", "", ""},
      {"begin x := <some raw text> end.", "", ""},
      {"begin x := (1 + 2; end.", "')' expected", "1:18"},
      {"begin x := a[1; end.", "']' expected", "1:15"},
      {"begin x := f(1; end.", "')' expected", "1:15"},
      {"begin x := [1, 2; end.", "']' expected", "1:17"},
      {"begin x := [1..; end.", "']' expected", "1:14"},
      {"begin x := [1.; end.", "'.' expected", "1:15"},
      {"begin x := [] end.", "Expression expected", "1:13"},
      {"begin x := not ; end.", "Expression expected", "1:16"},
      // an operator or separator that was taken needs what follows it
      {"begin x := 1 + 2 + ; end.", "Expression expected", "1:20"},
      {"begin x := 1 * 2 * ; end.", "Expression expected", "1:20"},
      {"begin if 1 = 1 = then x end.", "Expression expected", "1:18"},
      {"begin x := [1, 2, ] end.", "Expression expected", "1:19"},
      {"begin f(1,) end.", "Expression expected", "1:11"},
      {"begin x := a[1, ] end.", "Expression expected", "1:17"},
      {"begin x := 1 + 2 - 3 end.", "", ""},
      {"begin x := <abc; end.", "'>' expected", "1:22"},
      {"begin x.1 end.", "Identifier expected", "1:9"},
      {"begin x := a[] end.", "", ""},  // an index list may be empty, as an argument list may
  };
  CheckAll(std::begin(cases), std::end(cases));
}

TEST(PascalScriptSyntax, UsesClauses) {
  test::ParseOutcome outcome = test::Parse("uses; begin end.");
  EXPECT_EQ(outcome.error, "Identifier expected");
  EXPECT_EQ(outcome.location, "1:5");
  // A clause with a syntax error loads none of its units: the error is the
  // clause's, not a missing file's or a unit's.
  TfsParserHost host;
  // Counts the requests for units; the handler below holds it by reference, so it must outlive the
  // parse.
  int asked = 0;
  // The text supplied has a syntax error of its own, at its "=" in column 9. Had a unit been
  // loaded and parsed, its error could show up in place of the clause's.
  host.OnGetUnit = [&asked](TfsParserHost&, const std::string&, std::string& text) {
    ++asked;
    text = "begin x = end.";
  };
  // The semicolon is missing behind 'b', and begin, the token found there, starts at column 15.
  // Both names were read by then, yet neither may have been asked for.
  outcome = test::Parse("uses 'a', 'b' begin end.", &host);
  EXPECT_EQ(outcome.error, "';' expected");
  EXPECT_EQ(outcome.location, "1:15");
  EXPECT_EQ(outcome.unit, "");
  EXPECT_EQ(asked, 0);
  outcome = test::Parse("uses 'a' begin end.");  // no such file: still the syntax error
  EXPECT_EQ(outcome.error, "';' expected");
}

}  // namespace
}  // namespace kx
