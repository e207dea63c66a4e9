{ Grows a Variant array to 60,000,000 elements in 60 steps of SetLength,
  writing the last element after each step. }
var a: Variant; step: Integer;
begin
  a := VarArrayCreate([0, 0], varVariant);
  for step := 1 to 60 do
  begin
    SetLength(a, step * 1000000);
    a[step * 1000000 - 1] := step;
  end;
  ShowMessage(IntToStr(Length(a)));
end.
