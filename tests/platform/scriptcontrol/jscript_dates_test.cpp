// Dates in the JScript layer: JScript's loose formats in Date.parse and
// new Date(text), its text forms in the local zone and in UTC, getYear and
// setYear, and its errors. Each table runs in the time zone it names.
#include "tests/platform/scriptcontrol/jscript_quirks.h"

namespace kx {
namespace {

// These are POSIX TZ strings, whose offset counts hours west of Greenwich. The sign is therefore
// the reverse of the one in JScript's text: CET-1 below prints as UTC+0100.
constexpr const char* kUtc = "UTC0";
// Summer time runs from the last Sunday in March to the last Sunday in October, ending at 03:00.
// So 1 July 2000 is two hours ahead of UTC and 1 January 1970 is one hour ahead.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kPacific = "PST8PDT,M3.2.0,M11.1.0";
// A zone with a half-hour offset, so arithmetic in whole hours cannot pass its rows.
constexpr const char* kIndia = "IST-5:30";

using JScriptDates = EnglishLocaleTest;

// Texts that name their zone read the same in every local zone.
constexpr QuirkRow kParseWithZone[] = {
    {u"Date.parse()", u"NaN"},
    {u"Date.parse('')", u"NaN"},
    {u"Date.parse('Jan Jan 20 2009')", u"NaN"},
    {u"Date.parse('Jan 20 2009 UTC')", u"1232409600000"},
    {u"Date.parse('Jan 20 2009 GMT')", u"1232409600000"},
    {u"Date.parse('Jan 20 2009 UTC-0')", u"1232409600000"},
    {u"Date.parse('Jan 20 2009 UTC+0000')", u"1232409600000"},
    {u"Date.parse('Jan 20 2009 UTC-1')", u"1232413200000"},
    {u"Date.parse('Jan 20 2009 UTC+1')", u"1232406000000"},
    {u"Date.parse('Ju 13 79 UTC')", u"300672000000"},
    {u"Date.parse('12Au91 UTC')", u"681955200000"},
    {u"Date.parse('7/02/17 UTC')", u"-1656806400000"},
    {u"Date.parse('Se001   70 12:31:17 UTC')", u"21040277000"},
    {u"Date.parse('February 31   UTC, 2000 12:31:17 PM')", u"952000277000"},
    {u"Date.parse('23/71/2000 11::32::UTC')", u"1010662320000"},
    {u"Date.parse('71 11:32AM Dec 12 UTC BC ')", u"-64346358480000"},
    {u"Date.parse('3 July 2009 22:28:00 UTC+0100')", u"1246656480000"},
    {u"Date.parse('Tue, 22 Mar 2016 09:57:55 -0300')", u"1458651475000"},
    {u"Date.parse('Tue, 22 Mar 2016 09:57:55 GMT-0300')", u"1458651475000"},
    {u"Date.parse('10/25/2024 UTC')", u"1729814400000"},
    {u"Date.parse('10-25-2024 GMT')", u"1729814400000"},
    {u"Date.parse('Sat, 1 Jan 2000 00:00:00 UTC')", u"946684800000"},
    {u"Date.parse('Sat Jan 1 00:00:00 UTC+0100 2000')", u"946681200000"},
    {u"Date.parse('Jan 1 2000 EST')", u"946702800000"},
    {u"Date.parse('Jan 1 2000 12:00 AM UTC')", u"946684800000"},
    {u"Date.parse('Jan 1 2000 12:30 PM UTC')", u"946729800000"},
    {u"Date.parse('(a comment) Jan 1 2000 UTC (another)')", u"946684800000"},
    {u"Date.parse('Tue, 1 Jan 100 B.C. 00:00:00 UTC')", u"-65291356800000"},
    {u"Date.parse('2000-01-01T00:00:00Z')", u"946684800000"},
    // What is no date reads as NaN, however long.
    {u"Date.parse('Jan 1 2000 25:00 UTC')", u"NaN"},
    {u"Date.parse('Jan 1 2000 13:00 PM UTC')", u"NaN"},
    {u"Date.parse('Jan 1 2000 1:2:3:4 UTC')", u"NaN"},
    {u"Date.parse('Jan 1 2 3 4')", u"NaN"},
    {u"Date.parse('Jan 1 2000 UTC GMT')", u"NaN"},
    {u"Date.parse('Jan 1 2000 xyz')", u"NaN"},
    {u"Date.parse('\\u00e9 Jan 1 2000')", u"NaN"},
    {u"Date.parse(new Array(200001).join('9'))", u"NaN"},
    {u"Date.parse(new Array(20001).join('Jan '))", u"NaN"},
    {u"Date.parse(new Array(20001).join('(') + 'Jan 1 2000')", u"NaN"},
    {u"Date.parse(new Array(20001).join(' ') + 'Jan 1 2000 UTC')", u"946684800000"},
    {u"new Date('Jan 20 2009 UTC').getTime()", u"1232409600000"},
    {u"new Date(new String('Jan 20 2009 UTC')).getTime()", u"1232409600000"},
    {u"new Date('no date').getTime()", u"NaN"},
    {u"new Date(8.64e15).getTime()", u"8640000000000000"},
    {u"new Date(8.64e15 + 1).getTime()", u"NaN"},
    {u"new Date(Infinity).getTime()", u"NaN"},
    {u"new Date(1e308).getTime()", u"NaN"},
    {u"new Date(new Date(123)).getTime()", u"123"},
};

// A row fits this table only if its result does not depend on the local zone: the text names a
// zone, is no date, or the value is a plain number of milliseconds. Out-of-range days and months
// roll over instead of failing. In '23/71/2000 11::32::UTC' month 23 of 2000 is November 2001 and
// day 71 of it is 10 January 2002, which at 11:32 gives 1010662320000. An hour of 25 does not roll
// over and gives NaN. A two-digit year counts from 1900, so '7/02/17' is 2 July 1917.
TEST_F(JScriptDates, ParseReadsTextWithAZoneInEveryLocalZone) {
  for (const char* zone : {kUtc, kCentralEurope, kPacific}) {
    // The scope belongs to one pass of the loop, so it ends before the next zone's scope begins.
    TimeZoneScope scope(zone);
    SCOPED_TRACE(zone);
    ExpectQuirks(kParseWithZone);
  }
}

// The error numbers are signed HRESULTs of 0x800A0000 plus JScript's own number: -2146823282 is
// 5006 and -2146827839 is 449. getYear subtracts 1900 only for years of the twentieth century, so
// 1996 reads as 96 while 1899 and 2010 stay whole. A setter called with no argument throws, but
// one given NaN stores an invalid date. The last rows check that the text forms parse back to the
// same time, a year B.C. included.
constexpr QuirkRow kDateObject[] = {
    {u"Date.length", u"7"},
    {u"Date.parse.length", u"1"},
    {u"'now' in Date", u"false"},
    {u"Date.prototype.getTime()", u"0"},
    {u"new Date(0) instanceof Date", u"true"},
    {u"new Date(0).constructor === Date", u"true"},
    {u"Object.prototype.toString.call(new Date(0))", u"[object Date]"},
    {u"typeof Date()", u"string"},
    {u"Date.UTC(2000, 0, 1)", u"946684800000"},
    {u"Date.prototype.getDate.call(new Object())", u"throws TypeError -2146823282"},
    {u"Date.prototype.toString.call(1)", u"throws TypeError -2146823282"},
    {u"Date.prototype.getYear.call(null)", u"throws TypeError -2146823282"},
    {u"Date.prototype.setHours.length", u"4"},
    // The methods pass on the arguments as given and a date's own errors.
    {u"(function (d) { d.setHours(5); return d.getHours() + ':' + d.getMinutes(); })(new Date(2000, 0, 1, 10, 20))",
     u"5:20"},
    {u"(function () { try { new Date(NaN).toISOString(); } catch (e) { return e.name; } })()", u"RangeError"},
    {u"new Date(0).setTime()", u"throws TypeError -2146827839"},
    {u"new Date(0).setYear()", u"throws TypeError -2146827839"},
    {u"new Date(0).setTime('123', NaN)", u"123"},
    {u"(function (d) { d.setYear(96); return d.getYear() + ' ' + d.getFullYear(); })(new Date(0))", u"96 1996"},
    {u"(function (d) { d.setYear(2010); return d.getYear() + ' ' + d.getFullYear(); })(new Date(0))", u"2010 2010"},
    {u"(function (d) { d.setFullYear(1899); return d.getYear(); })(new Date(0))", u"1899"},
    {u"new Date(0).setYear(NaN)", u"NaN"},
    {u"new Date(NaN).getYear()", u"NaN"},
    {u"new Date(NaN).toString()", u"NaN"},
    {u"new Date(NaN).toUTCString()", u"NaN"},
    {u"new Date(NaN).toLocaleString()", u"NaN"},
    {u"new Date(0).toUTCString()", u"Thu, 1 Jan 1970 00:00:00 UTC"},
    {u"new Date(0).toGMTString()", u"Thu, 1 Jan 1970 00:00:00 UTC"},
    {u"new Date(-65291356800000).toUTCString()", u"Tue, 1 Jan 100 B.C. 00:00:00 UTC"},
    {u"new Date(8.64e15).toUTCString()", u"Sat, 13 Sep 275760 00:00:00 UTC"},
    {u"Date.parse(new Date(1234567890000).toUTCString())", u"1234567890000"},
    {u"Date.parse(new Date(1234567890000).toString())", u"1234567890000"},
    {u"Date.parse(new Date(-65291356800000).toString())", u"-65291356800000"},
};

// The zone is deliberately not UTC. At the epoch local time is 01:00, so a toUTCString that used
// local fields would show 01:00:00 and fail its row.
TEST_F(JScriptDates, DateObjectsAnswerAsJScriptsDo) {
  TimeZoneScope scope(kCentralEurope);
  ExpectQuirks(kDateObject);
}

// The long locale form holds for 1970 and 1600, but a date in 100 B.C. falls back to the text
// toString gives. In slashed dates a leading 71 is taken as the year, so '71/12/14' equals
// '12/14/1971'. The milliseconds given to the constructor do not show in toString.
constexpr QuirkRow kLocalUtc[] = {
    {u"new Date(0).toString()", u"Thu Jan 1 00:00:00 UTC 1970"},
    {u"new Date(0).toDateString()", u"Thu Jan 1 1970"},
    {u"new Date(0).toTimeString()", u"00:00:00 UTC"},
    {u"new Date(0).toLocaleString()", u"Thursday, January 1, 1970 12:00:00 AM"},
    {u"new Date(0).toLocaleDateString()", u"Thursday, January 1, 1970"},
    {u"new Date(0).toLocaleTimeString()", u"12:00:00 AM"},
    {u"new Date(1600, 1, 1, 0, 0, 0, 0).toLocaleDateString()", u"Tuesday, February 1, 1600"},
    {u"new Date(-65291356800000).toLocaleString()", u"Tue Jan 1 00:00:00 UTC 100 B.C."},
    {u"Date.parse('1970/01/01')", u"0"},
    {u"Date.parse('01/01/1970')", u"0"},
    {u"Date.parse('71/12/14') === Date.parse('12/14/1971')", u"true"},
    {u"Date.parse('Jan 1 2000')", u"946684800000"},
    {u"new Date(1984, 11, 29, 13, 51, 24, 120).toString()", u"Sat Dec 29 13:51:24 UTC 1984"},
};

// A text without a zone is read as local time, with the offset that holds on that date. Local
// midnight on 1 January 1970 is 23:00 UTC the day before, hence -3600000, while 02:00 on 1 July
// 2000 is 00:00 UTC, hence 962409600000.
constexpr QuirkRow kLocalCentralEurope[] = {
    {u"new Date(0).toString()", u"Thu Jan 1 01:00:00 UTC+0100 1970"},
    {u"new Date(Date.UTC(2000, 6, 1)).toString()", u"Sat Jul 1 02:00:00 UTC+0200 2000"},
    {u"new Date(0).toTimeString()", u"01:00:00 UTC+0100"},
    {u"new Date(0).toUTCString()", u"Thu, 1 Jan 1970 00:00:00 UTC"},
    {u"new Date(0).toLocaleString()", u"Thursday, January 1, 1970 1:00:00 AM"},
    {u"Date.parse('1970/01/01')", u"-3600000"},
    {u"Date.parse('Jan 1 1970 01:00')", u"0"},
    {u"Date.parse('Jul 1 2000 02:00:00')", u"962409600000"},
    {u"new Date(0).getHours()", u"1"},
};

// Here the text carries the zone's abbreviation instead of an offset, and Date.parse must read it
// back: the last row does so with PDT. The epoch falls on 31 December 1969 locally, so getYear
// gives 69. Midnight on 1 January 2000 is 08:00 UTC, which adds 28800000 to 946684800000.
constexpr QuirkRow kLocalPacific[] = {
    {u"new Date(0).toString()", u"Wed Dec 31 16:00:00 PST 1969"},
    {u"new Date(Date.UTC(2000, 6, 1)).toString()", u"Fri Jun 30 17:00:00 PDT 2000"},
    {u"new Date(0).toTimeString()", u"16:00:00 PST"},
    {u"new Date(0).getYear()", u"69"},
    {u"Date.parse('Jan 1 2000 12:00 AM')", u"946713600000"},
    {u"Date.parse(new Date(962409600000).toString())", u"962409600000"},
};

// The offset prints as hours and minutes, +0530, and local 05:30 on the first day is time 0.
constexpr QuirkRow kLocalIndia[] = {
    {u"new Date(0).toString()", u"Thu Jan 1 05:30:00 UTC+0530 1970"},
    {u"Date.parse('Jan 1 1970 05:30')", u"0"},
};

// The same calls appear in several tables with different answers; new Date(0).toString() is in all
// four. A result that ignored the zone would match at most one of them.
TEST_F(JScriptDates, LocalTimeFollowsTheZone) {
  struct Zone {
    const char* tz;
    // A span lets tables of different lengths share one type. It does not own the rows, which is
    // fine here because the tables are constants with static storage.
    std::span<const QuirkRow> rows;
  };
  // Each element is spelled Zone{...} because a range-for over a braced list needs elements of one
  // named type to deduce from.
  for (const Zone& zone : {Zone{kUtc, kLocalUtc}, Zone{kCentralEurope, kLocalCentralEurope},
                           Zone{kPacific, kLocalPacific}, Zone{kIndia, kLocalIndia}}) {
    TimeZoneScope scope(zone.tz);
    // Adds the zone to any failure message, since identical scripts recur across the tables.
    SCOPED_TRACE(zone.tz);
    ExpectQuirks(zone.rows);
  }
}

}  // namespace
}  // namespace kx
