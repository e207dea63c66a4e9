procedure P(a: Integer; b: Integer);
begin
end;

begin
  P(1);
end.
// expect error: 6:4: Not enough actual parameters
