' VBScript's Mod works on Long values and i * i passes 2^31, so the
' remainder of the square is taken from the remainder of i (same result).
Dim s, i, r
s = 0
For i = 1 To 10000000
  r = i Mod 7
  s = s + (r * r) Mod 7
Next
Host.Echo s
