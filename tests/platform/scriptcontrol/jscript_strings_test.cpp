// Strings in the JScript layer: substr with a negative start, the HTML
// methods, fromCharCode's 16 bits, slice on null and undefined,
// localeCompare, and the methods' lengths.
#include "tests/platform/scriptcontrol/jscript_quirks.h"

namespace kx {
namespace {

// A negative start is clamped to 0 here, so substr(-1, 3) on 'abcd' gives "abc", where ECMAScript
// counts from the end and gives "d". The length is cut at the end of the text, and a zero or
// negative one gives "". A receiver that is no string is converted first: null reads as "null",
// whose characters 1 and 2 are "ul".
constexpr QuirkRow kSubstrAndSlice[] = {
    {u"'abcd'.substr(-1, 3)", u"abc"},
    {u"'abcd'.substr(1, 3)", u"bcd"},
    {u"'abcd'.substr(1, 6)", u"bcd"},
    {u"'abcd'.substr(2, -1)", u""},
    {u"'abcd'.substr(2, 0)", u""},
    {u"'abcd'.substr(true, '3')", u"bcd"},
    {u"'abcd'.substr()", u"abcd"},
    {u"'abcd'.substr(-10)", u"abcd"},
    {u"'abcd'.substr(1e9)", u""},
    {u"'abcd'.substr(1, Infinity)", u"bcd"},
    {u"String.prototype.substr.call(12345, 1, 2)", u"23"},
    {u"String.prototype.slice.call(null, 1, 3)", u"ul"},
    {u"String.prototype.slice.call(undefined, 2, 5)", u"def"},
    {u"'abcd'.slice(1, -1)", u"bc"},
    {u"'abcd'.slice()", u"abcd"},
};

// A missing argument is written out as "undefined", while methods whose tag has no attribute
// ignore theirs, as big(3) shows. The last two rows guard the way the methods are installed: they
// must not reach plain objects, and for-in over 'x' must list just the index 0.
constexpr QuirkRow kHtmlMethods[] = {
    {u"''.anchor()", u"<A NAME=\"undefined\"></A>"},
    {u"'test'.anchor(3)", u"<A NAME=\"3\">test</A>"},
    {u"'test'.big(3)", u"<BIG>test</BIG>"},
    {u"'test'.blink()", u"<BLINK>test</BLINK>"},
    {u"'test'.bold()", u"<B>test</B>"},
    {u"'test'.fixed()", u"<TT>test</TT>"},
    {u"'test'.fontcolor('green')", u"<FONT COLOR=\"green\">test</FONT>"},
    {u"'test'.fontsize(3)", u"<FONT SIZE=\"3\">test</FONT>"},
    {u"''.fontcolor().fontsize()", u"<FONT SIZE=\"undefined\"><FONT COLOR=\"undefined\"></FONT></FONT>"},
    {u"'test'.italics()", u"<I>test</I>"},
    {u"'test'.link('a.html')", u"<A HREF=\"a.html\">test</A>"},
    {u"'test'.small()", u"<SMALL>test</SMALL>"},
    {u"'test'.strike()", u"<STRIKE>test</STRIKE>"},
    {u"'test'.sub()", u"<SUB>test</SUB>"},
    {u"'test'.sup()", u"<SUP>test</SUP>"},
    {u"String.prototype.anchor.length + ' ' + String.prototype.big.length", u"1 0"},
    {u"'anchor' in new Object()", u"false"},
    {u"(function () { var s = ''; for (var k in 'x') s += k; return s; })()", u"0"},
};

// Codes are reduced modulo 65536: 65601 and -65471 both become 65, "A", and 0x1F600 becomes 62976
// as a single unit, not a surrogate pair. NaN and undefined become 0 yet still add a character,
// hence the length of 3.
constexpr QuirkRow kCharacters[] = {
    {u"String.fromCharCode()", u""},
    {u"String.fromCharCode(65, '66', 67)", u"ABC"},
    {u"String.fromCharCode(1024 * 64 + 65, -1024 * 64 + 65)", u"AA"},
    {u"String.fromCharCode(65, NaN, undefined).length", u"3"},
    {u"String.fromCharCode(65, NaN, undefined).charCodeAt(1)", u"0"},
    {u"String.fromCharCode(0x1F600).charCodeAt(0)", u"62976"},
    {u"String.fromCharCode(1e308).length", u"1"},
};

// Case decides only between otherwise equal texts, lower before upper: 'a' precedes 'B' although
// its code unit is larger. A missing argument compares as "undefined". In the concat row the array
// is joined to "d,1" before 2 and false are appended.
constexpr QuirkRow kLocaleCompareAndLengths[] = {
    {u"'a'.localeCompare('B')", u"-1"},
    {u"'b'.localeCompare('A')", u"1"},
    {u"'a'.localeCompare('A')", u"-1"},
    {u"'A'.localeCompare('a')", u"1"},
    {u"'abc'.localeCompare('abc')", u"0"},
    {u"'ab'.localeCompare('abc')", u"-1"},
    {u"'abc'.localeCompare()", u"-1"},
    {u"String.prototype.localeCompare.length", u"1"},
    {u"String.prototype.indexOf.length", u"2"},
    {u"String.prototype.lastIndexOf.length", u"2"},
    {u"String.prototype.slice.length", u"0"},
    {u"String.prototype.substr.length", u"2"},
    {u"'abc'.concat(['d', 1], 2, false)", u"abcd,12false"},
};

// The layer's methods are built-ins to a script: their text says so.
constexpr QuirkRow kBuiltInTexts[] = {
    {u"''.substr.toString() === '\\nfunction substr() {\\n    [native code]\\n}\\n'", u"true"},
    {u"''.bold.toString() === '\\nfunction bold() {\\n    [native code]\\n}\\n'", u"true"},
    {u"Date.toString() === '\\nfunction Date() {\\n    [native code]\\n}\\n'", u"true"},
    {u"Date.prototype.getTime.toString() === '\\nfunction getTime() {\\n    [native code]\\n}\\n'", u"true"},
    {u"Date.prototype.toUTCString.toString() === '\\nfunction toUTCString() {\\n    [native code]\\n}\\n'", u"true"},
    {u"parseInt.toString() === '\\nfunction parseInt() {\\n    [native code]\\n}\\n'", u"true"},
    {u"(1).toFixed.toString() === '\\nfunction toFixed() {\\n    [native code]\\n}\\n'", u"true"},
    {u"[].splice.toString() === '\\nfunction splice() {\\n    [native code]\\n}\\n'", u"true"},
};

// The slice rows differ from substr on purpose: a negative end still counts from the back, so
// slice(1, -1) gives "bc".
TEST(JScriptStrings, SubstrCountsANegativeStartAsZero) { ExpectQuirks(kSubstrAndSlice); }
TEST(JScriptStrings, HtmlMethodsWriteUpperCaseTags) { ExpectQuirks(kHtmlMethods); }
TEST(JScriptStrings, FromCharCodeKeepsSixteenBits) { ExpectQuirks(kCharacters); }
TEST(JScriptStrings, LocaleCompareOrdersLettersBeforeCase) { ExpectQuirks(kLocaleCompareAndLengths); }
// The comparison runs inside the script, line breaks at both ends included, so a mismatch yields
// "false" rather than the differing text.
TEST(JScriptStrings, LayerMethodsReadAsBuiltIns) { ExpectQuirks(kBuiltInTexts); }

}  // namespace
}  // namespace kx
