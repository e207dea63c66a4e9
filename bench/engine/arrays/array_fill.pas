{ Fills a Variant array of 40,000 elements one element at a time. }
var a: Variant; i, sum: Integer;
begin
  a := VarArrayCreate([0, 39999], varVariant);
  for i := 0 to 39999 do a[i] := i;
  sum := 0;
  for i := 0 to 39999 do sum := sum + a[i];
  ShowMessage(IntToStr(sum));
end.
