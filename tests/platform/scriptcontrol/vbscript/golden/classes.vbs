' Classes: fields, properties, methods, Me, Default, Initialize/Terminate.
Class Counter
  Private count_
  Public Label
  Private Sub Class_Initialize : count_ = 10 : Label = "c" : End Sub
  Private Sub Class_Terminate : Host.Echo "terminated " & Label : End Sub
  Public Property Get Count : Count = count_ : End Property
  Public Property Let Count(v) : count_ = v : End Property
  Public Default Function Add(n) : count_ = count_ + n : Set Add = Me : End Function
  Public Function Describe() : Describe = Label & "=" & Me.Count : End Function
End Class
Dim c : Set c = New Counter
c.Add(5).Add 1
Host.Echo c.Count, c.Describe(), TypeName(c) ' expect: 16 c=16 Counter
c.Count = 3 : Host.Echo c.Count ' expect: 3
c(2) : Host.Echo c.Count ' expect: 5
On Error Resume Next
Host.Echo c.count_ ' (private)
Host.Echo Err.Number ' expect: 438
On Error GoTo 0
c.Label = "bye"
Set c = Nothing ' expect: terminated bye
Host.Echo IsObject(c), c Is Nothing ' expect: True True
