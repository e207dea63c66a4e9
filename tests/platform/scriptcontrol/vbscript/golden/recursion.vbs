' Runaway recursion raises "Out of stack space" instead of crashing.
Function Down(n) : Down = Down(n + 1) : End Function
On Error Resume Next
x = Down(0)
Host.Echo Err.Number, Err.Description ' expect: 28 Out of stack space
