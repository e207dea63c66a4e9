// The source pre-pass of the JScript engine: what it makes of JScript's
// source (table of inputs and outputs), its errors, and that no input
// makes it crash, loop or move a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/scriptcontrol/jscript_layer/preprocess.h"
#include "tests/support/row_names.h"

namespace kx::jscript {
namespace {

// Feeds JScript source to the pre-pass and compares the text or the error that comes back, without
// running any script. Two tables drive the parameterised tests for good output and for errors, and
// separate tests cover carried state, broken input, very large input and random input. Preprocess
// takes a ConditionalState that remembers whether conditional compilation is on and which @
// variables are set, so calls sharing a state depend on their order. Removed source is mostly
// replaced by blanks and line breaks stay, which keeps later errors on the user's lines.
struct Case {
  const char16_t* input;
  const char16_t* output;
};

// Each call starts with a new state, so conditional compilation is off until the input turns it
// on. The check is an EXPECT because an ASSERT can't be used in a function that returns a value;
// the error is dereferenced only when the check fails, which is when there is one.
std::u16string Pass(std::u16string_view input) {
  ConditionalState state;
  PreprocessResult result = Preprocess(input, state);
  EXPECT_FALSE(result.error) << "error " << result.error->number;
  return result.text;
}

class PreprocessOutput : public ::testing::TestWithParam<Case> {};

TEST_P(PreprocessOutput, IsWhatDuktapeMustCompile) {
  EXPECT_EQ(Pass(GetParam().input), GetParam().output);
}

// Values are padded to the width of the name they replace: @_jscript has nine characters and
// becomes true plus five blanks. A value longer than its name, such as (-2) for @a, widens the
// line instead. The stray quote in the skipped @if branch must not open a string, or the @elif
// after it would be missed. The call-noting code goes in without a line break, and its finally
// makes the leave call run on return and on throw alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreprocessOutput,
    ::testing::Values(
        // Array literals that end with a comma get the element JScript counts.
        Case{u"x = [1,2,];", u"x = [1,2,,];"}, Case{u"x = [,];", u"x = [,,];"},
        Case{u"x = [[1,], 2];", u"x = [[1,,], 2];"}, Case{u"x = [1, /* c */ ];", u"x = [1, /* c */ ,];"},
        Case{u"x = [1, // c\n];", u"x = [1, // c\n,];"}, Case{u"x = [1,\n];", u"x = [1,\n,];"},
        Case{u"return [0,]", u"return [0,,]"}, Case{u"a[1]; f()[0]; (a)[1]", u"a[1]; f()[0]; (a)[1]"},
        // "\v" is the letter v; escapes of other letters and regexps stay.
        Case{u"s = \"a\\vb\";", u"s = \"avb\";"}, Case{u"s = 'a\\\\v';", u"s = 'a\\\\v';"},
        Case{u"r = /\\v/;", u"r = /\\v/;"},
        // Leading zeros with an 8 or a 9 are decimal; octal stays octal.
        Case{u"a = 080 + 0779;", u"a =  80 +  779;"}, Case{u"a = 010 + 0.5 + 0x1F;", u"a = 010 + 0.5 + 0x1F;"},
        // Exponents beyond Duktape's reach.
        Case{u"a = 1e2147483648;", u"a = (1/0)       ;"}, Case{u"a = 1e-99999;", u"a = 0       ;"},
        Case{u"a = 1e308 + 2.5E-3;", u"a = 1e308 + 2.5E-3;"},
        // Division, regular expressions and strings are told apart.
        Case{u"a = b / c / [1,];", u"a = b / c / [1,,];"}, Case{u"r = /[/\"]/; x = [1,];", u"r = /[/\"]/; x = [1,,];"},
        Case{u"a = i++ / 2; b = [1,];", u"a = i++ / 2; b = [1,,];"},
        Case{u"s = \"[1,]\"; t = '[,]';", u"s = \"[1,]\"; t = '[,]';"},
        // A function statement without a name becomes an expression statement.
        Case{u"function () {} f();", u"void function () {}; f();"},
        Case{u"var g = function () {};", u"var g = function () {};"},
        // Code that reads fn.arguments has its function bodies note their calls.
        Case{u"function f() { return f.arguments; }",
             u"function f() {var kx$call=kx$enterCall(arguments);try{ return f.arguments; }finally{kx$leaveCall(kx$call);}}"},
        Case{u"var g = function (a) {\n};", u"var g = function (a) {\n};"},
        // A labelled break of its own label does nothing.
        Case{u"l: break l;", u"l:        ;"}, Case{u"l: break m;", u"l: break m;"},
        Case{u"l: { break l; }", u"l: { break l; }"},
        // Conditional compilation: the markers and directives become blanks,
        // variables their values, skipped branches blanks with their line
        // breaks.
        Case{u"/*@cc_on @*/", u"            "}, Case{u"/*@ x */", u"/*@ x */"},
        Case{u"//@cc_on\nx = @_jscript;", u"        \nx = true     ;"},
        Case{u"/*@cc_on x = @nothing; @*/", u"         x = (0/0)   ;    "},
        Case{u"@cc_on @set @a = 1 + 2 * 3\nx = @a;", u"                          \nx = 7 ;"},
        Case{u"@cc_on @set @a = -2\nx = @a;", u"                   \nx = (-2);"},
        Case{u"@cc_on @set @a = (1 == true) && !0\nx = @a;", u"                                  \nx = true;"},
        Case{u"@cc_on\n@if (false)\nA \"\nB\n@elif (true)\nC\n@else\nD\n@end\nE",
             u"      \n           \n   \n \n            \nC\n     \n \n    \nE"},
        Case{u"@cc_on @if (@_jscript) a @else b @end", u"                       a             "},
        Case{u"@cc_on @if (0) @if x @else y @end @else z @end", u"                                        z     "},
        Case{u"@cc_on s = \"@x\"; // @x\n", u"       s = \"@x\"; // @x\n"}),
    kx::test::RowName());

struct ErrorCase {
  const char16_t* input;
  std::int32_t number;
  std::int32_t line;
};

class PreprocessError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PreprocessError, NamesJScriptsErrorAndLine) {
  ConditionalState state;
  PreprocessResult result = Preprocess(GetParam().input, state);
  // Must stop the test on failure, since the next lines dereference the error.
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->number, GetParam().number);
  EXPECT_EQ(result.error->line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreprocessError,
                         ::testing::Values(ErrorCase{u"/*@cc_on @*/\n@set x = 1", 1032, 2},
                                           ErrorCase{u"@cc_on @set @1 = 1", 1010, 1},
                                           ErrorCase{u"@cc_on @set @a b = 1", 1011, 1},
                                           ErrorCase{u"@cc_on\r\n\r\n@if false @end", 1005, 3},
                                           ErrorCase{u"@cc_on\n@if (1)\n", 1029, 3},
                                           ErrorCase{u"@cc_on\n@if (0)\n", 1029, 3},
                                           ErrorCase{u"@cc_on @end", 1002, 1}, ErrorCase{u"@cc_on @elif (1)", 1002, 1},
                                           ErrorCase{u"@cc_on @else", 1002, 1},
                                           ErrorCase{u"@cc_on @set @a = (1", 1006, 1},
                                           ErrorCase{u"@cc_on @set @a = x", 1002, 1},
                                           ErrorCase{u"var a;\nconst b = 1;", 1002, 2},
                                           ErrorCase{u"x = {a: 1,};", 1028, 1},
                                           ErrorCase{u"f({a: {\nb: 1,\n}});", 1028, 3},
                                           ErrorCase{u"return {a: 1,}", 1028, 1}),
                         kx::test::RowName());

// Braces that may open a block are not taken for object literals.
TEST(Preprocess, ACommaBeforeTheBraceOfABlockIsLeftToTheCompiler) {
  // The commas here belong to comma expressions, call arguments, array elements or properties, and
  // none stands directly before a closing brace or bracket. The text must therefore come back
  // unchanged, with neither an error nor an added comma.
  for (const char16_t* input : {u"if (x) { a = 1, b = 2 }", u"l: { f(1,\n2) }", u"do { x++ } while (x < 3)",
                                u"switch (x) { case 1: { y = [1,2] } }", u"var o = {a: 1, b: {c: [1, 2]}};"}) {
    EXPECT_EQ(Pass(input), input);
  }
}

TEST(Preprocess, ConditionalStateCarriesOverToTheNextPiece) {
  // Both calls use this state. The second piece has no @cc_on of its own, so it resolves @v only
  // because the first switched conditional compilation on and stored 4.
  ConditionalState state;
  ASSERT_FALSE(Preprocess(u"/*@cc_on @set @v = 4 @*/", state).error);
  EXPECT_TRUE(state.on);
  EXPECT_EQ(Preprocess(u"x = @v + @_jscript_build;", state).text, u"x = 4  + 16384          ;");
}

TEST(Preprocess, WithoutCcOnAnAtNameIsAnErrorAndALoneAtIsLeftForTheCompiler) {
  // Nothing turns this state on, so @a is an error; once @cc_on has been seen, an unset name
  // becomes (0/0) instead.
  ConditionalState state;
  PreprocessResult result = Preprocess(u"x = 1;\nx = @a;", state);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->number, 1030);
  EXPECT_EQ(result.error->line, 2);
  EXPECT_EQ(Pass(u"x = @;"), u"x = @;");
}

TEST(Preprocess, PredefinedVariablesDescribeThisProcess) {
  const bool is64 = sizeof(void*) == 8;
  // Presence is tested before the value is read because _win64 may be absent. The next line reads
  // _win32 directly, so that name must exist in both kinds of build, though as a boolean only in
  // the 32-bit one.
  EXPECT_EQ(PredefinedCcValue(u"_win64").has_value() && PredefinedCcValue(u"_win64")->isBoolean, is64);
  EXPECT_EQ(PredefinedCcValue(u"_win32")->isBoolean, !is64);
  EXPECT_DOUBLE_EQ(PredefinedCcValue(u"_jscript_version")->number, 5.8);
  EXPECT_FALSE(PredefinedCcValue(u"_mac"));
}

// Counts characters, not lines, so \r\n counts as two. That suits a comparison of input with
// output, where losing either half should show.
std::size_t LineBreaks(std::u16string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
  }));
}

TEST(Preprocess, BrokenInputIsHandedOnUnchanged) {
  // Pass also checks that no error is reported, so unfinished comments, strings, regular
  // expressions and numbers are left for the compiler to reject.
  for (const char16_t* input : {u"/* open", u"x = \"open", u"x = 'open\ny = 1", u"x = /open", u"x = /[/", u"//@",
                                u"/*@", u"@", u"x = 0x", u"x = 1e", u"x = [", u"]]]", u"\\"}) {
    EXPECT_EQ(Pass(input), input);
  }
}

TEST(Preprocess, DeepNestingNeitherCrashesNorRecursesWithoutEnd) {
  ConditionalState state;
  std::u16string ifs = u"@cc_on ";
  // Every @if is closed again below, so this input is valid and must succeed at a depth of 100000.
  for (int i = 0; i < 100000; ++i) ifs += u"@if (true) ";
  for (int i = 0; i < 100000; ++i) ifs += u"@end ";
  EXPECT_FALSE(Preprocess(ifs, state).error);
  // A single unclosed parenthesis gives 1006 in the error table; at this depth the answer is 1002
  // instead.
  std::u16string parens = u"@cc_on @set @a = " + std::u16string(100000, u'(') + u"1";
  PreprocessResult deep = Preprocess(parens, state);
  ASSERT_TRUE(deep.error);
  EXPECT_EQ(deep.error->number, 1002);
  // A short run of ! is a valid expression, so the error expected here comes from the depth alone.
  std::u16string unary = u"@cc_on @set @a = " + std::u16string(100000, u'!') + u"1";
  EXPECT_TRUE(Preprocess(unary, state).error);
}

TEST(Preprocess, AMegabyteLineOfOpenArraysKeepsEveryCharacter) {
  std::u16string line;
  // Gives 1,050,000 characters on one line. No array is ever closed, so there is no place for an
  // extra comma and the output must equal the input.
  for (int i = 0; i < 350000; ++i) line += u"[1,";
  EXPECT_EQ(Pass(line), line);
}

// Every output keeps the input's line breaks in number: errors name the
// user's lines. Inputs are random mixes of the characters the pass reacts to.
TEST(Preprocess, RandomInputKeepsItsLineBreaks) {
  // Holds the letters of the directives as well as the punctuation, so that names such as @if or
  // @set can turn up by chance.
  const std::u16string alphabet = u"@/*\"'\\[],(){}ab01e8+-=!;\n\r cc_onifsetelifelseend_jscript";
  // A fixed seed gives the same inputs in each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::u16string input;
    const int length = 1 + round % 97;
    for (int i = 0; i < length; ++i) {
      // The unsigned product wraps modulo 2^32 by definition. The next line picks from the upper
      // bits because the low bits of such a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      input += alphabet[(seed >> 16) % alphabet.size()];
    }
    ConditionalState state;
    // The prefix turns conditional compilation on so that directives are acted on. It has no line
    // break, which lets the output be compared with the bare input.
    PreprocessResult result = Preprocess(u"@cc_on " + input, state);
    // Random directives often fail, and a failed pass is accepted here; only successful output has
    // its line breaks checked.
    if (!result.error) {
      EXPECT_EQ(LineBreaks(result.text), LineBreaks(input)) << std::string(input.begin(), input.end());
    }
  }
}

}  // namespace
}  // namespace kx::jscript
