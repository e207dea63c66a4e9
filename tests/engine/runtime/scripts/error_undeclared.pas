procedure P;
begin
  Later := 1;
end;

var Later: Integer;
begin
end.
// expect error: 3:8: Undeclared identifier: 'Later'
