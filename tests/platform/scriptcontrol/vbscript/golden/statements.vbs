Option Explicit
' Every statement of the core language.
Dim i, s, a(2), b(), k
Const Greeting = "hi"
For i = 1 To 10 Step 3 : s = s & i & " " : Next
Host.Echo s ' expect: 1 4 7 10 
s = "" : For i = 3 To 1 Step -1 : s = s & i : Next : Host.Echo s ' expect: 321
a(0) = "x" : a(1) = "y" : a(2) = "z"
s = "" : For Each k In a : s = s & k : Next : Host.Echo s, UBound(a) ' expect: xyz 2
ReDim b(1) : b(0) = 1 : b(1) = 2 : ReDim Preserve b(3) : Host.Echo UBound(b), b(1), IsEmpty(b(3)) ' expect: 3 2 True
i = 0 : Do While i < 5 : i = i + 1 : Loop : Host.Echo i ' expect: 5
i = 0 : Do : i = i + 2 : Loop Until i >= 7 : Host.Echo i ' expect: 8
i = 0 : Do : i = i + 1 : If i = 4 Then Exit Do
Loop : Host.Echo i ' expect: 4
i = 0 : While i < 3 : i = i + 1 : Wend : Host.Echo i ' expect: 3
If i = 3 Then Host.Echo "one-line" Else Host.Echo "no" ' expect: one-line
If i = 1 Then
  Host.Echo "one"
ElseIf i = 3 Then
  Host.Echo "three" ' expect: three
Else
  Host.Echo "other"
End If
Select Case "b"
  Case "a", "b" : Host.Echo "a or b" ' expect: a or b
  Case Else : Host.Echo "else"
End Select
Sub Swap(x, y)
  Dim t : t = x : x = y : y = t
End Sub
Sub Keep(ByVal x) : x = 99 : End Sub
Dim p, q : p = 1 : q = 2
Swap p, q : Host.Echo p, q ' expect: 2 1
Call Swap(p, q) : Host.Echo p, q ' expect: 1 2
Keep p : Host.Echo p ' expect: 1
Swap (p), q : Host.Echo p, q ' expect: 1 1
Function Twice(n) : Twice = n * 2 : If n > 100 Then Exit Function
  Twice = Twice + 1
End Function
Host.Echo Twice(5), Twice(200) ' expect: 11 400
Host.Echo Greeting ' expect: hi
Erase a : Host.Echo IsEmpty(a(0)) ' expect: True
Dim w : Set w = New RegExp
With w
  .Pattern = "b+"
  Host.Echo .Test("abbc") ' expect: True
End With
Dim pair(1) : pair(0) = "l" : pair(1) = "r"
Swap pair(0), pair(1) : Host.Echo pair(0) & pair(1) ' expect: rl
Sub Shrink(x) : ReDim pair(0) : x = "gone" : End Sub
Shrink pair(1) : Host.Echo UBound(pair) ' expect: 0
