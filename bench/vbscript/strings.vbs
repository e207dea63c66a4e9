Dim s, t, k, i, start, part
s = ""
For i = 1 To 100000
  s = s & CStr(i)
Next
t = Left(s, 100)
k = 0
For i = 1 To 200000
  start = (i Mod 91) + 1
  part = Mid(t, start, (i Mod 5) + 3)
  k = k + InStr(t, part)
Next
Host.Echo Len(s) & " " & k
