var i: Integer;
begin
  i := 1.5;
end.
// expect error: 3:11: Incompatible types: 'Integer', 'Extended'
