' Arguments are evaluated left to right, for host calls and script calls alike.
Dim n : n = 0
Function Tick(label)
  n = n + 1
  Tick = label & n
End Function
Sub Show(a, b, c)
  Host.Echo a, b, c
End Sub
Host.Echo Tick("a"), Tick("b"), Tick("c") ' expect: a1 b2 c3
Show Tick("x"), Tick("y"), Tick("z") ' expect: x4 y5 z6
Dim d : Set d = CreateObject("Scripting.Dictionary")
Host.Echo IsEmpty(d("missing")), d.Count ' expect: True 1
