' The built-in function groups.
Host.Echo Len("abc"), Left("abc", 2), Right("abc", 2), Mid("abcdef", 2, 3), Mid("abc", 2) ' expect: 3 ab bc bcd bc
Host.Echo InStr("abcabc", "c"), InStr(4, "abcabc", "c"), InStrRev("abcabc", "c"), InStr(1, "ABC", "b", 1) ' expect: 3 6 6 2
Host.Echo Replace("a.b.c", ".", "-"), UBound(Split("a b c")), Join(Array(1, 2, 3), "-") ' expect: a-b-c 2 1-2-3
Host.Echo "[" & Trim("  x  ") & "]", "[" & LTrim(" x ") & "]", "[" & RTrim(" x ") & "]" ' expect: [x] [x ] [ x]
Host.Echo UCase("aBc"), LCase("AbC"), Space(2) & "|", String(3, "z"), StrReverse("abc") ' expect: ABC abc   | zzz cba
Host.Echo StrComp("a", "b"), StrComp("a", "A", 1), Asc("A"), AscW("A"), Chr(66), ChrW(67) ' expect: -1 0 65 65 B C
Host.Echo Join(Filter(Array("ab", "cd", "ax"), "a"), ",") ' expect: ab,ax
Host.Echo CStr(1.5), CInt(2.5), CInt(3.5), CLng("12"), CDbl("1.25"), CBool(1), CByte(7), CCur(1.23456) ' expect: 1.5 2 4 12 1.25 True 7 1.2346
Host.Echo Hex(255), Oct(8), Hex(-1), IsNumeric("12.5"), IsNumeric("x"), IsEmpty(Empty), IsNull(Null), IsArray(Array()) ' expect: FF 10 FFFF True False True True True
Host.Echo TypeName(1), TypeName(1&), VarType("s"), VarType(Null), TypeName(Nothing), IsDate("1/1/2000") ' expect: Integer Long 8 1 Nothing True
Host.Echo Abs(-3), Int(-2.5), Fix(-2.5), Round(2.5), Round(3.5), Round(1.2345, 2), Sgn(-7), Sqr(16) ' expect: 3 -3 -2 2 4 1.23 -1 4
Host.Echo Year(#3/4/2005#), Month(#3/4/2005#), Day(#3/4/2005#), Weekday(#3/4/2005#), Hour(#10:20:30 PM#) ' expect: 2005 3 4 6 22
Host.Echo DateAdd("m", 1, #1/31/2000#), DateDiff("d", #1/1/2000#, #3/1/2000#), DatePart("q", #8/1/2000#) ' expect: 2/29/2000 60 3
Host.Echo DateSerial(2000, 2, 30), TimeSerial(13, 5, 0), MonthName(2), WeekdayName(1, True) ' expect: 3/1/2000 1:05:00 PM February Sun
Host.Echo FormatNumber(1234.567), FormatNumber(-0.5, 0), FormatPercent(0.25), FormatCurrency(-3) ' expect: 1,234.57 -1 25.00% ($3.00)
Host.Echo FormatDateTime(#1/2/2000 3:04:05 PM#, 2), FormatDateTime(#1/2/2000 3:04:05 PM#, 4) ' expect: 1/2/2000 15:04
Host.Echo Eval("1 + 2 * 3") ' expect: 7
Execute "Dim fromExecute : fromExecute = 42"
Host.Echo fromExecute ' expect: 42
Function Hello(n) : Hello = "hello " & n : End Function
Dim r : Set r = GetRef("Hello") : Host.Echo r("ref") ' expect: hello ref
On Error Resume Next
Set x = CreateObject("No.Such.Class")
Host.Echo Err.Number, Err.Description ' expect: 429 ActiveX component can't create object
