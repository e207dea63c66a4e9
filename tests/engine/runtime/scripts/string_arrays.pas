{ Arrays of strings and characters are array variables like any other:
  global and local, one and two dimensions, elements of strings indexed. }
var
  names: array[1..3] of String;
  initials: array[2] of Char;
  grid: array[1..2, 1..2] of String;
  i: Integer;
  all: String;

procedure Local;
var words: array[1..2] of String;
begin
  words[1] := 'local';
  words[2] := words[1] + '!';
  Print(words[2]);
end;

begin
  names[1] := 'Ada';
  names[2] := 'Grace';
  names[3] := 'Edsger';
  for i := 1 to 3 do all := all + names[i] + ';';
  Print(all);                        // expect: Ada;Grace;Edsger;
  Print(names[2][1]);                // expect: G
  initials[0] := 'x';
  initials[1] := names[3][1];
  Print(initials[0] + initials[1]);  // expect: xE
  grid[2, 1] := 'two-one';
  Print(grid[2, 1]);                 // expect: two-one
  Local;                            // expect: local!
end.
