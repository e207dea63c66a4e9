var s: String;
begin
  for s := 1 to 10 do Print(s);
end.
// expect error: 3:8: For loop variable must be numeric variable
