// Numbers in the JScript layer: toFixed, toExponential and toPrecision
// round the shortest digits half away from zero, toString's radix, the
// locale text, parseInt's octal, and the errors of each.
#include "tests/platform/scriptcontrol/jscript_quirks.h"

namespace kx {
namespace {

using JScriptNumbers = EnglishLocaleTest;

// Rounding works on the shortest decimal digits that identify the number, not on its exact binary
// value. 1.005 is stored slightly below 1.005, so exact rounding would give 1.00; its digits end
// in a 5, which rounds away from zero to 1.01. Places beyond those digits are filled with zeros,
// as in the 20-place rows. From 1e21 on the places are ignored and the plain text comes back. The
// argument may be 0 to 20, with NaN read as 0.
constexpr QuirkRow kToFixed[] = {
    {u"(new Number(3)).toFixed(3)", u"3.000"},
    {u"(new Number(3)).toFixed()", u"3"},
    {u"(0).toFixed()", u"0"},
    {u"(0).toFixed(2)", u"0.00"},
    {u"(1.76).toFixed(1)", u"1.8"},
    {u"(7.92).toFixed(5)", u"7.92000"},
    {u"(2.88).toFixed()", u"3"},
    {u"(-2.5).toFixed()", u"-3"},
    {u"(1000000000000000128).toFixed(0)", u"1000000000000000100"},
    {u"(3.14).toFixed(NaN)", u"3"},
    {u"(0.95).toFixed(1)", u"1.0"},
    {u"(1.005).toFixed(2)", u"1.01"},
    {u"(9.995).toFixed(2)", u"10.00"},
    {u"(0.5).toFixed(0)", u"1"},
    {u"(0.4).toFixed(0)", u"0"},
    {u"(0.0006).toFixed(3)", u"0.001"},
    {u"(0.000001).toFixed(2)", u"0.00"},
    {u"(0.12345678901234567890123).toFixed(20)", u"0.12345678901234568000"},
    {u"(123.456).toFixed(20)", u"123.45600000000000000000"},
    {u"(1e9).toFixed(20)", u"1000000000.00000000000000000000"},
    {u"(1e900).toFixed(0)", u"Infinity"},
    {u"(-1e900).toFixed(2)", u"-Infinity"},
    {u"(NaN).toFixed(2)", u"NaN"},
    {u"(1e21).toFixed(2)", u"1e+21"},
    {u"(1.5e308).toFixed(20)", u"1.5e+308"},
    {u"(3).toFixed(21)", u"throws RangeError -2146823262"},
    {u"(3).toFixed(-1)", u"throws RangeError -2146823262"},
    {u"(3).toFixed(1e9)", u"throws RangeError -2146823262"},
    {u"Number.prototype.toFixed.call([])", u"throws TypeError -2146823287"},
    {u"Number.prototype.toFixed.length", u"1"},
    {u"(function () { try { (1).toFixed(99); } catch (e) { return e.description + '|' + e.message; } })()",
     u"The number of fractional digits is out of range|The number of fractional digits is out of range"},
    {u"(function () { try { (1).toFixed(99); } catch (e) { return e instanceof RangeError; } })()", u"true"},
};

// Without an argument all the shortest digits are kept, so -13.7567 gives -1.37567e+1. With one,
// the digits are rounded half away from zero or padded with zeros. A carry can move the exponent:
// 9.99 with one place rounds to 10.0 and is written 1.0e+1. Zero has the exponent +0.
constexpr QuirkRow kToExponential[] = {
    {u"(2).toExponential(3)", u"2.000e+0"},
    {u"(1.17e-32).toExponential(20)", u"1.17000000000000000000e-32"},
    {u"(0).toExponential(7)", u"0.0000000e+0"},
    {u"(0).toExponential(0)", u"0e+0"},
    {u"(-13.7567).toExponential()", u"-1.37567e+1"},
    {u"(-32.1).toExponential()", u"-3.21e+1"},
    {u"(4723.4235).toExponential()", u"4.7234235e+3"},
    {u"(1.5).toExponential(0)", u"2e+0"},
    {u"(9.99).toExponential(1)", u"1.0e+1"},
    {u"(1e308).toExponential(2)", u"1.00e+308"},
    {u"(5e-324).toExponential()", u"5e-324"},
    {u"(Infinity).toExponential(2)", u"Infinity"},
    {u"(1).toExponential(21)", u"throws RangeError -2146823262"},
    {u"Number.prototype.toExponential.call(null)", u"throws TypeError -2146823287"},
};

// The argument counts significant digits, 1 to 21, and the layout is chosen from the exponent
// after rounding: fixed from -6 up to one below the precision, exponential otherwise. With three
// digits 99.99 becomes 100, whose exponent 2 still fits, while 999.9 becomes 1000, whose exponent
// 3 does not, hence 1.00e+3. Leaving the argument out gives the plain text, but passing undefined
// throws, so the method must tell the two apart.
constexpr QuirkRow kToPrecision[] = {
    {u"(5).toPrecision(12)", u"5.00000000000"},
    {u"(7.73).toPrecision(7)", u"7.730000"},
    {u"(-127547.47472).toPrecision(17)", u"-127547.47472000000"},
    {u"(0).toPrecision(3)", u"0.00"},
    {u"(42345.52342465464562334).toPrecision(15)", u"42345.5234246546"},
    {u"(1.182e30).toPrecision(5)", u"1.1820e+30"},
    {u"(1.123).toPrecision()", u"1.123"},
    {u"(123456).toPrecision(2)", u"1.2e+5"},
    {u"(0.000001234).toPrecision(2)", u"0.0000012"},
    {u"(0.0000001234).toPrecision(2)", u"1.2e-7"},
    {u"(99.99).toPrecision(3)", u"100"},
    {u"(999.9).toPrecision(3)", u"1.00e+3"},
    {u"(1e308).toPrecision(21)", u"1.00000000000000000000e+308"},
    {u"(1.123).toPrecision(undefined)", u"throws RangeError -2146823261"},
    {u"(1).toPrecision(0)", u"throws RangeError -2146823261"},
    {u"(1).toPrecision(22)", u"throws RangeError -2146823261"},
};

// An explicit undefined is rejected as a radix although a missing one means 10. The length row
// holds because 1e308 lies between 2^1023 and 2^1024 and so needs 1024 binary digits. The methods
// do not convert their this value: the string '1' throws, while Number.prototype is itself a
// number, 0. Locale text has two decimals even for whole numbers.
constexpr QuirkRow kToStringAndValue[] = {
    {u"(new Number(5.5)).toString(2)", u"101.1"},
    {u"(10).toString(11)", u"a"},
    {u"(213213433).toString(17)", u"8e2ddcb"},
    {u"(-3254343).toString(33)", u"-2oicf"},
    {u"(255).toString('16')", u"ff"},
    {u"(NaN).toString(12)", u"NaN"},
    {u"(Infinity).toString(13)", u"Infinity"},
    {u"(1e308).toString(2).length", u"1024"},
    {u"(0).toString(2)", u"0"},
    {u"(3).toString(10)", u"3"},
    {u"(3).toString(1)", u"throws TypeError -2146828283"},
    {u"(3).toString(0)", u"throws TypeError -2146828283"},
    {u"(3).toString(37)", u"throws TypeError -2146828283"},
    {u"(3).toString(undefined)", u"throws TypeError -2146828283"},
    {u"Number.prototype.toString.call(3)", u"3"},
    {u"Number.prototype.toString.call([])", u"throws TypeError -2146823287"},
    {u"Number.prototype.toString.length", u"1"},
    {u"Number.prototype.valueOf()", u"0"},
    {u"Number.prototype.valueOf.call('1')", u"throws TypeError -2146823287"},
    {u"(12).toLocaleString()", u"12.00"},
    {u"(1234567.891).toLocaleString()", u"1,234,567.89"},
    {u"(-0.5).toLocaleString()", u"-0.50"},
    {u"Number.prototype.toLocaleString.call(NaN)", u"NaN"},
    {u"Number.prototype.toLocaleString.call(null)", u"throws TypeError -2146823287"},
    {u"Number.prototype.toLocaleString.length", u"0"},
};

// A leading zero means octal only when the radix is missing or 0; an explicit radix wins, so '010'
// is 7 in base 7. '08' gives 0 because reading stops at the 8, which is no octal digit. Leading
// blanks and tabs are skipped before the zero is looked for.
constexpr QuirkRow kParseInt[] = {
    {u"parseInt('010')", u"8"},
    {u"parseInt('-010')", u"-8"},
    {u"parseInt('  \\t012')", u"10"},
    {u"parseInt('08')", u"0"},
    {u"parseInt('0')", u"0"},
    {u"parseInt('0x10')", u"16"},
    {u"parseInt('0x10', 0)", u"16"},
    {u"parseInt('010', 0)", u"8"},
    {u"parseInt('010', 7)", u"7"},
    {u"parseInt('010', 10)", u"10"},
    {u"parseInt('123', 0)", u"123"},
    {u"parseInt('1', 37)", u"NaN"},
    {u"parseInt('')", u"NaN"},
    {u"parseInt.length", u"2"},
};

// The rows of a table share one engine, each redefining the same function, so a row must not leave
// changed globals behind for those after it.
TEST_F(JScriptNumbers, ToFixedRoundsTheShortestDigits) { ExpectQuirks(kToFixed); }
TEST_F(JScriptNumbers, ToExponentialRoundsTheShortestDigits) { ExpectQuirks(kToExponential); }
TEST_F(JScriptNumbers, ToPrecisionRoundsTheShortestDigits) { ExpectQuirks(kToPrecision); }
// The toLocaleString rows depend on the fixture, which installs the English settings; under other
// default settings the separators could differ.
TEST_F(JScriptNumbers, ToStringWantsARadixOf2To36) { ExpectQuirks(kToStringAndValue); }
TEST_F(JScriptNumbers, ParseIntReadsALeadingZeroAsOctal) { ExpectQuirks(kParseInt); }

}  // namespace
}  // namespace kx
