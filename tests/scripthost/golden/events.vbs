' The VBScript engine through Tambrel: each event reaches EventRaised, and
' KX.DoAction is called as a statement, without parentheses.
' event: Tick	5
' expect DoAction: Seen	PluginInit
' expect DoAction: Tick	5
' expect DoAction: Seen	BeforeUnload
' expect log: 50 TScriptKX EventRaised - Type: Tick, Data: 5
Function EventRaised(eventType, eventData)
  If eventType = "Tick" Then
    KX.DoAction eventType, eventData
  Else
    KX.DoAction "Seen", eventType
  End If
  EventRaised = True
End Function
