var s: String;
begin
  s := 'a';
  s := s + 1;
end.
// expect error: 4:11: Incompatible types
