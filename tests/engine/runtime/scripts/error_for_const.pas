const Limit = 10;
begin
  for Limit := 1 to 3 do ;
end.
// expect error: 3:12: For loop variable must be numeric variable
