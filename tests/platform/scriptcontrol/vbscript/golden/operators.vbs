' Operators and VBScript's Variant rules.
Host.Echo 2 + 3 * 4, (2 + 3) * 4, 2 ^ 3 ^ 2, -2 ^ 2, 7 \ 2, 7 Mod 3, 7 / 2 ' expect: 14 20 64 4 3 1 3.5
Host.Echo TypeName(32767 + 1), TypeName(2147483647 + 1), TypeName(CByte(200) + CByte(100)) ' expect: Long Double Integer
Host.Echo "1" + 2, TypeName("1" + 2), "a" + "b", "a" & 1 & True ' expect: 3 Double ab a1True
Host.Echo IsNull(Null + 1), IsNull(Null & Null), "x" & Null, TypeName(Empty + Empty) ' expect: True True x Integer
Host.Echo Null And False, IsNull(Null And True), Null Or True, IsNull(Null = 1) ' expect: False True True True
Host.Echo True And False, 6 And 3, 6 Or 3, 6 Xor 3, Not 0, Not True, True Eqv True, False Imp False ' expect: False 2 7 5 -1 False True True
Host.Echo "a" < "b", "B" < "a", "abc" = "ABC", 1 < "1", Empty = 0, Empty = "" ' expect: True True False True True True
Host.Echo Not 1 = 2, 1 + 2 & 3 ' expect: True 33
Dim o1, o2 : Set o1 = New RegExp : Set o2 = o1
Host.Echo o1 Is o2, o1 Is New RegExp, Nothing Is Nothing ' expect: True False True
On Error Resume Next
x = 1 \ 0 : Host.Echo Err.Number ' expect: 11
Err.Clear : x = "abc" * 2 : Host.Echo Err.Number ' expect: 13
Err.Clear : x = CInt(40000) : Host.Echo Err.Number ' expect: 6
