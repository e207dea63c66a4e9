{ The module's constants and enumerations. }
begin
  ShowMessage(fmCreate);          // expect: 65535
  ShowMessage(fmOpenRead);        // expect: 0
  ShowMessage(fmOpenWrite);       // expect: 1
  ShowMessage(fmOpenReadWrite);   // expect: 2
  ShowMessage(fmShareExclusive);  // expect: 16
  ShowMessage(fmShareDenyWrite);  // expect: 32
  ShowMessage(fmShareDenyNone);   // expect: 64
  ShowMessage(soFromBeginning);   // expect: 0
  ShowMessage(soFromCurrent);     // expect: 1
  ShowMessage(soFromEnd);         // expect: 2
  ShowMessage(dupIgnore);         // expect: 0
  ShowMessage(dupAccept);         // expect: 1
  ShowMessage(dupError);          // expect: 2
  ShowMessage(poPortrait);        // expect: 0
  ShowMessage(poLandscape);       // expect: 1
end.
