' A syntax error stops the whole text before anything runs.
Host.Echo "never"
If x Then
  y = 1 +
End If
' expect error: 1023 4 9
