const C = 2 * 3;
begin
  Print(C);
  C := 1;
end.
// expect error: 4:9: Left side cannot be assigned to
