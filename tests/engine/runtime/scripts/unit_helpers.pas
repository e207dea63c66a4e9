function Twice(x: Integer): Integer;
begin
  Result := x * 2;
end;

begin
  Print('unit start');
end.
