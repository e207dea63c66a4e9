// String routines through whole scripts: clipping of positions and
// counts, var parameters written back, case rules.
#include <gtest/gtest.h>

#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx::testing {
namespace {

// Checks the string routines by running whole scripts. Functions are evaluated through Show, which
// returns the text of one expression; procedures change a variable that the script then shows,
// which proves that the result was written back. SetLength is also tried on Variant arrays and on
// requests it must refuse, where the class of the error is compared.
struct Case {
  const char* expression;
  const char* shown;
};

TEST(StdlibStrings, FunctionsClipTheirArguments) {
  // Positions count from 1, and Copy treats a start of 0 as 1 and still takes two characters.
  // Length of a Variant array counts elements, so bounds 2 to 5 give 4. Chr uses the low byte: 321
  // - 256 is 65. NameCase starts a new word after a blank or a tab but not after a hyphen.
  const Case cases[] = {
      {"Length([1, 2, 3])", "3"},
      {"Length(12345)", "5"},
      {"Length('')", "0"},
      {"Length(VarArrayCreate([2, 5], varVariant))", "4"},
      {"Copy('abcdef', 0, 2)", "ab"},
      {"Copy('abc', 4, 1)", ""},
      {"Copy('abc', 2, -1)", ""},
      {"Copy('abcdef', 3, 100)", "cdef"},
      {"Copy('', 1, 1)", ""},
      {"Pos('', 'abc')", "0"},
      {"Pos('b', 'ABC')", "0"},
      {"Pos('cd', 'abcdcd')", "3"},
      {"Pos('abc', '')", "0"},
      {"Uppercase('abc Def')", "ABC DEF"},
      {"Lowercase('ABC dEf')", "abc def"},
      {"'[' + Trim(#9'  a b '#13#10) + ']'", "[a b]"},
      {"NameCase('hello world')", "Hello World"},
      {"NameCase('jOHN  smith-JONES')", "John  Smith-jones"},
      {"NameCase('a'#9'b')", "A\tb"},
      {"CompareText('abc', 'ABD')", "-1"},
      {"CompareText('ABC', 'abc')", "0"},
      {"CompareText('b', 'A')", "1"},
      {"Chr(321) = Chr(65)", "True"},
      {"Chr(66)", "B"},
      {"Ord('A')", "65"},
      {"Ord(Chr(200))", "200"},
      {"Ord('')", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(c.expression), c.shown) << c.expression;
}

TEST(StdlibStrings, ProceduresWriteBackTheirVarArgument) {
  // Position 0 is handled differently by the two procedures: Delete changes nothing, while Insert
  // puts the text at the front. A position past the end leaves Delete without effect and makes
  // Insert append. SetLength to 8 pads the six letters with two blanks.
  const Case cases[] = {
      {"Delete(s, 0, 2)", "abcdef"},
      {"Delete(s, 2, 0)", "abcdef"},
      {"Delete(s, 7, 1)", "abcdef"},
      {"Delete(s, 3, 100)", "ab"},
      {"Delete(s, 2, 2)", "adef"},
      {"DeleteStr(s, 3, 100)", "ab"},
      {"DeleteStr(s, 0, 2)", "abcdef"},
      {"Insert('x', s, 0)", "xabcdef"},
      {"Insert('x', s, 100)", "abcdefx"},
      {"Insert('xy', s, 3)", "abxycdef"},
      {"Insert('', s, 3)", "abcdef"},
      {"SetLength(s, 3)", "abc"},
      {"SetLength(s, 8)", "abcdef  "},
      {"SetLength(s, 0)", ""},
  };
  for (const Case& c : cases) {
    // Every case gets its own script with s set to 'abcdef' again, so changes do not add up.
    std::string text = std::string("var s: String; begin s := 'abcdef'; ") + c.expression +
                       "; ShowMessage(s) end.";
    StdlibRun r = RunWithStdlib(text);
    EXPECT_EQ(r.compileError + r.runError, "") << c.expression;
    EXPECT_EQ(r.output, std::string(c.shown) + "\n") << c.expression;
  }
}

TEST(StdlibStrings, SetLengthResizesTheLastDimensionOfAnArray) {
  // Growing from 2 to 5 elements keeps a[1], and the new a[4] is empty, type code 0. Shrinking to
  // 1 then drops the elements past the first.
  StdlibRun r = RunWithStdlib(
      "var a: Variant; begin a := VarArrayCreate([0, 1], varVariant); a[1] := 'kept';"
      " SetLength(a, 5); ShowMessage(Length(a)); ShowMessage(a[1]); ShowMessage(VarType(a[4]));"
      " SetLength(a, 1); ShowMessage(Length(a)) end.");
  EXPECT_EQ(r.compileError + r.runError, "");
  EXPECT_EQ(r.output, "5\nkept\n0\n1\n");
}

TEST(StdlibStrings, SetLengthRefusesWhatItCannotDo) {
  // 2147483647 is the largest 32-bit integer. The same length fails with a different class for a
  // string and for an array, and 5 is neither, so it is an invalid argument.
  const struct {
    const char* value;
    const char* length;
    const char* errorClass;
  } cases[] = {
      {"5", "2", "EVariantInvalidArgError"},
      {"'abc'", "2147483647", "EOutOfMemory"},
      {"VarArrayCreate([0, 1], varVariant)", "2147483647", "EVariantArrayCreateError"},
  };
  for (const auto& c : cases) {
    StdlibRun r = RunWithStdlib(std::string("var v: Variant; begin v := ") + c.value +
                                "; SetLength(v, " + c.length + ") end.");
    // A script that did not compile would leave the error class empty, so this check shows at once
    // which stage failed.
    EXPECT_EQ(r.compileError, "") << c.value;
    EXPECT_EQ(r.runErrorClass, c.errorClass) << c.value;
  }
}

}  // namespace
}  // namespace kx::testing
