// Arrays in the JScript layer: splice without a count, sort with null or
// something that is no function, unshift's result, toString and
// toLocaleString on arrays only.
#include "tests/platform/scriptcontrol/jscript_quirks.h"

#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

using JScriptArrays = EnglishLocaleTest;

// Each row calls the method on a fresh [1,2,3,4,5] and shows the result,
// then the array.
constexpr QuirkRow kSplice[] = {
    {u"(function (a) { return a.splice(2) + '|' + a; })([1, 2, 3, 4, 5])", u"|1,2,3,4,5"},
    {u"(function (a) { return a.splice() + '|' + a; })([1, 2, 3, 4, 5])", u"|1,2,3,4,5"},
    {u"(function (a) { return a.splice(Math.pow(2, 40)) + '|' + a; })([1, 2, 3, 4, 5])", u"|1,2,3,4,5"},
    {u"(function (a) { return a.splice(2, 2) + '|' + a; })([1, 2, 3, 4, 5])", u"3,4|1,2,5"},
    {u"(function (a) { return a.splice(2, 2, 'a', 'b', 'c') + '|' + a; })([1, 2, 3, 4, 5])", u"3,4|1,2,a,b,c,5"},
    {u"(function (a) { return a.splice(-1, 2) + '|' + a; })([1, 2, 3, 4, 5])", u"5|1,2,3,4"},
    {u"(function (a) { return a.splice(2, -1) + '|' + a; })([1, 2, 3, 4, 5])", u"|1,2,3,4,5"},
    {u"(function (o) { var r = Array.prototype.splice.call(o, 1, 1, 'a', 'b'); return r + '|' + o.length + o[1] + o[3]; })"
     u"({length: 3, 0: 1, 1: 2, 2: 3})",
     u"2|4a3"},
    {u"Array.prototype.splice.length", u"2"},
};

// Null, undefined and a plain number leave sort with its default order, which compares elements as
// text, so false lands after 'abc'; holes move to the end. An object that is no function, or extra
// arguments, throw instead. On an array unshift returns undefined yet still inserts, so those rows
// print the array too.
constexpr QuirkRow kSortAndUnshift[] = {
    {u"[3, 1, 2].sort(null).join()", u"1,2,3"},
    {u"[3, 1, 2].sort(undefined).join()", u"1,2,3"},
    {u"[3, 1, 2].sort(5).join()", u"1,2,3"},
    {u"[3, 1, 2].sort(function (x, y) { return y - x; }).join()", u"3,2,1"},
    {u"[5, false, 2, 0, 'abc', 3, 'a', -1].sort().join()", u"-1,0,2,3,5,a,abc,false"},
    {u"[, , 0, 'z'].sort().toString()", u"0,z,,"},
    {u"[3, 1, 2].sort(new Object())", u"throws TypeError -2146823274"},
    {u"[3, 1, 2].sort(function (x, y) { return y - x; }, 1, 2, 3)", u"throws TypeError -2146823286"},
    {u"Array.prototype.sort.call(null)", u"throws TypeError -2146823281"},
    {u"Array.prototype.sort.call(undefined)", u"throws TypeError -2146823281"},
    {u"(function (a) { return a.unshift(0) + '|' + a; })([1, 2, 3])", u"undefined|0,1,2,3"},
    {u"(function (a) { return a.unshift() + '|' + a; })([1, 2, 3])", u"undefined|1,2,3"},
    {u"(function (o) { Array.prototype.unshift.call(o, 0); return o.length + ' ' + o[0] + o[1]; })"
     u"({length: 2, 0: 1, 1: 2})",
     u"3 01"},
    {u"[1, 2, 3].push(4, 5)", u"5"},
    {u"[1, 2].concat(3, [4, 5]).length", u"5"},
};

constexpr QuirkRow kToString[] = {
    {u"[1, 2, null, false, undefined, , 'a'].toString()", u"1,2,,false,,,a"},
    {u"Array.prototype.toString.call(new Object())", u"throws TypeError -2146823257"},
    {u"Array.prototype.toLocaleString.call({length: 1, 0: 'a'})", u"throws TypeError -2146823257"},
    {u"[1, 'a', null, 2.5].toLocaleString()", u"1.00, a, , 2.50"},
    {u"[].toLocaleString()", u""},
    {u"Array.prototype.toLocaleString.length", u"0"},
};

// The generic methods refuse a host object as `this` without asking it
// anything; script objects that look like arrays still work.
TEST_F(JScriptArrays, MethodsRefuseHostObjects) {
  // The ComPtr keeps its own reference, so the recorded calls can still be read after the scripts
  // have run.
  ComPtr<test::RecordingObject> host = test::RecordingObject::Create();
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddObject(u"host", host.Get(), false);
  for (std::u16string_view method : {u"push", u"pop", u"shift", u"unshift", u"slice", u"splice", u"reverse",
                                     u"join", u"sort"}) {
    // This is the same error that sort raises for a comparison object that is no function; its low
    // 16 bits are 5014.
    EXPECT_EQ(Narrow(EvaluateJScript(control, u"Array.prototype." + std::u16string(method) + u".call(host, 1)")),
              "throws TypeError -2146823274")
        << Narrow(method);
  }
  // The refusal has to come before any member lookup: even reading length from the host would
  // count as asking it something.
  EXPECT_TRUE(host->calls.empty());
  // With length 1 the new element goes to index 1, and push returns the new length, 2.
  EXPECT_EQ(Narrow(EvaluateJScript(control, u"Array.prototype.push.call({length: 1}, 'x')")), "2");
  EXPECT_EQ(Narrow(EvaluateJScript(control, u"[1, 2].join.length + ' ' + [].push.length + ' ' + [].slice.length")),
            "1 1 2");
}

// With a start but no count nothing is removed, unlike standard ECMAScript, which would remove
// everything from index 2 on. In the array-like row one element gives way to two, so length grows
// from 3 to 4 and the old last element moves to index 3.
TEST_F(JScriptArrays, SpliceWithoutACountRemovesNothing) { ExpectQuirks(kSplice); }
TEST_F(JScriptArrays, SortTakesNullAsNoComparison) { ExpectQuirks(kSortAndUnshift); }
TEST_F(JScriptArrays, ToStringWantsAnArray) { ExpectQuirks(kToString); }

}  // namespace
}  // namespace kx
