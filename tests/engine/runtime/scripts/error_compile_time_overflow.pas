function Endless(n: Integer): Integer;
begin
  Result := Endless(n + 1);
end;

const Never = Endless(0);
begin
end.
// expect error: 6:22: Stack overflow
