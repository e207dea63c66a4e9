Option Explicit
Dim a
a = 1
Host.Echo a ' expect: 1
b = 2
' expect error: 500 5 0
