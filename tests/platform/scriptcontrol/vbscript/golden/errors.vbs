' Err, On Error Resume Next and Err.Raise.
Sub Fails : Err.Raise 1000, "mine", "my text" : End Sub
On Error Resume Next
Fails
Host.Echo Err.Number, Err.Source, Err.Description ' expect: 1000 mine my text
Err.Clear : Host.Echo Err.Number, Err.Description = "" ' expect: 0 True
Dim arr(1) : arr(5) = 1 : Host.Echo Err.Number, Err.Description ' expect: 9 Subscript out of range
Err.Clear : If 1 / 0 Then Host.Echo "then branch" ' expect: then branch
Err.Clear : Dim o : o.Foo : Host.Echo Err.Number ' expect: 424
Err.Clear : Set o = New RegExp : o.Nope : Host.Echo Err.Number, Err.Description ' expect: 438 Object doesn't support this property or method
Err.Clear : Err.Raise 5 : Host.Echo Err.Description, Err.Source ' expect: Invalid procedure call or argument VBScript runtime error
On Error GoTo 0
Host.Echo "before"  ' expect: before
x = 1 / 0 ' expect error: 11 14 0
Host.Echo "not reached"
