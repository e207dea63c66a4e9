{ A unit's main block runs before the program's statements. }
uses 'unit_helpers.pas';
begin
  Print('main ' + IntToStr(Twice(21)));
end.
// expect: unit start
// expect: main 42
