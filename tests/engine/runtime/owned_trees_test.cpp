// Conditions of if, while, repeat and case, the bounds of for loops and the
// entries of sets keep only their expression's tree once compiled. Whatever they hold
// (calls, late-bound paths, nested loops, chains of any length), they read,
// fail and report as the expressions they came from.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

// The expected strings are compared exactly, so an empty one is itself an assertion: no compile
// error, no output, or no run-time error.
struct TreeCase {
  const char* name;
  std::string text;
  std::string error;     // compile error, "LINE:COL: MESSAGE"
  std::string output;    // what Print wrote
  std::string runError;  // an uncaught run-time error
};

class OwnedTreeTest : public ::testing::TestWithParam<TreeCase> {};

// RunScript returns as soon as compiling fails, so a case that expects a compile error must leave
// both other expectations empty. A run-time error keeps what was printed before it.
TEST_P(OwnedTreeTest, RunsAndFailsAsItsExpression) {
  const TreeCase& c = GetParam();
  testing::ScriptResult r = testing::RunScript(c.text);
  EXPECT_EQ(r.error, c.error);
  EXPECT_EQ(r.output, c.output);
  EXPECT_EQ(r.runError, c.runError);
}

const char* const kCounter =
    "var n, i, j: Integer; s: array[0..1] of String; v: array[0..1] of Variant;\n"
    "function Next: Integer; begin n := n + 1; Result := n; end;\n";

// The numbers tell one reading from several. In CaseOfACall, Next + 1 gives 2 and matches the
// second label; a fresh reading for that label would give 3 and print "else". In
// BoundsAreReadOnceBeforeTheLoop the start is 1 and the end 2 + 2 = 4, while an end read again on
// each pass would keep moving away. Set entries are read anew: with j = 4, the label j + 1 takes i
// = 5 and the set takes i = 4. Error columns lie just past the token, so 'missing' in columns 17
// to 23 is reported at 24. Names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Conditions, OwnedTreeTest,
    ::testing::Values(
        TreeCase{"CallsInConditionsRunEachPass",
                 std::string(kCounter) +
                     "begin while Next < 3 do Print(n); repeat Print(n) until Next > 5;\n"
                     "if Next = 7 then Print('seven') else Print('other'); end.",
                 "", "1\n2\n3\n4\n5\nseven\n", ""},
        TreeCase{"CaseOfACall", std::string(kCounter) +
                                    "begin case Next + 1 of 1: Print('one'); 2: Print('two') "
                                    "else Print('else') end; end.",
                 "", "two\n", ""},
        TreeCase{"SetEntriesAndRangesAreReadEachTime",
                 std::string(kCounter) +
                     "begin j := 4; for i := 1 to 6 do case i of 1, j + 1: Print('a'); "
                     "2..3: Print('b') else if i in [j, 7..Next + 6] then Print('c') end; end.",
                 "", "a\nb\nb\nc\na\n", ""},
        TreeCase{"BoundsAreReadOnceBeforeTheLoop",
                 std::string(kCounter) + "begin for i := Next to Next + 2 do Print(i); end.", "",
                 "1\n2\n3\n4\n", ""},
        TreeCase{"NestedLoopsWithBreak",
                 std::string(kCounter) +
                     "begin for i := 1 to 3 do begin j := 0;\n"
                     "  while j < i do begin j := j + 1; if (i = 3) and (j = 2) then break; end;\n"
                     "  repeat j := j - 1 until j <= 0; Print(i * 10 + j); end; end.",
                 "", "10\n20\n30\n", ""},
        TreeCase{"LateBoundPathsInConditions",
                 std::string(kCounter) +
                     "begin s[0] := 'xy'; s[1] := 'abc';\n"
                     "if s[1][2] = 'b' then Print('late');\n"
                     "for i := 3 downto Next + 1 do if s[1][i] <> 'a' then Print(s[1][i]);\n"
                     "while s[0][1] = 'x' do s[0] := 'z' + s[0]; Print(s[0]); end.",
                 "", "late\nc\nb\nzxy\n", ""},
        TreeCase{"LateBoundPathMeetingEmpty",
                 std::string(kCounter) + "begin\nif v[0][1] = 5 then Print('x'); end.", "", "",
                 "Cannot index: the value is Empty"},
        TreeCase{"RunTimeErrorInAWhileCondition",
                 std::string(kCounter) + "begin j := 0; while 10 div j > 1 do Print(j); end.", "", "",
                 "Division by zero"},
        TreeCase{"RunTimeErrorInABound",
                 std::string(kCounter) + "begin j := 0; for i := 1 to 10 div j do Print(i); end.", "",
                 "", "Division by zero"},
        TreeCase{"TypeErrorInAConditionAtItsPosition",
                 std::string(kCounter) + "begin\n  if n = 'a' + 1 then Print(n); end.",
                 "4:15: Incompatible types", "", ""},
        TreeCase{"UnknownNameInARepeatCondition",
                 std::string(kCounter) + "begin\n  repeat n := 1 until missing > 2; end.",
                 "4:30: Undeclared identifier: 'missing'", "", ""},
        TreeCase{"UnknownNameInAnEndBound",
                 std::string(kCounter) + "begin\n  for i := 1 to missing do ; end.",
                 "4:24: Undeclared identifier: 'missing'", "", ""}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// Reserves the final size first, so a long chain is built without reallocating: 100000 copies of "
// + 1" take 400000 bytes. A count of zero gives an empty string; a negative one must not be
// passed, because the cast would turn it into a huge reservation.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Generated conditions and bounds as long as generated assignments: no
// native recursion as deep as the chain, building, reading or freeing.
TEST(OwnedTreeTest, ChainsOfAHundredThousandOperandsAsConditionsAndBounds) {
  constexpr int kOperands = 100000;
  // The leading 0 makes the sum equal the number of additions, 100000, so the offsets below can
  // bring each bound down to a small number.
  const std::string ones = "0" + Repeat(" + 1", kOperands);
  // Each construct gets its own copy of the chain and leaves a short trace. The while bound is
  // 100000 - 99998 = 2, so n climbs from 0 to 2. The repeat limit is 1, so n falls to 1, fails the
  // test, and stops at 0. The for loop runs from 1 to 2. Few passes matter, since a condition
  // walks the whole chain each time it is read.
  const std::string text = std::string(kCounter) + "begin\n" +
                           "if " + ones + " = 100000 then Print('if');\n" +
                           "while n < " + ones + " - 99998 do n := n + 1; Print(n);\n" +
                           "repeat n := n - 1 until n < " + ones + " - 99999; Print(n);\n" +
                           "case " + ones + " of 100000: Print('case') end;\n" +
                           "for i := " + ones + " - 99999 to " + ones + " - 99998 do Print(i);\n" +
                           "Print(IntToStr(" + ones + "));\n" +
                           "end.";
  testing::ScriptResult r = testing::RunScript(text);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  EXPECT_EQ(r.output, "if\n2\n0\ncase\n1\n2\n100000\n");
}

}  // namespace
}  // namespace kx
