{ 1,000 element writes into a Variant array of 1,000,000 elements. }
var a: Variant; i, sum: Integer;
begin
  a := VarArrayCreate([0, 999999], varVariant);
  for i := 1 to 1000 do a[i * 997] := i;
  sum := 0;
  for i := 1 to 1000 do sum := sum + a[i * 997];
  ShowMessage(IntToStr(sum));
end.
