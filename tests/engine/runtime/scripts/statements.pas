{ Every statement kind and the control flags. }
var
  i, j, n: Integer;
  flags: array[1..3] of Boolean;
  grid: array[0..1, 0..2] of Integer;

procedure Early(k: Integer);
begin
  if k > 1 then exit;
  Print('early ' + IntToStr(k));
end;

begin
  n := 0;
  for i := 3 to 1 do n := n + 1;
  Print(n);                      // expect: 0
  for i := 1 to 3 do begin n := n + i; i := 10 end;
  Print(n);                      // expect: 6
  for i := 3 downto 1 do Print(i);
  // expect: 3
  // expect: 2
  // expect: 1
  for i := 1 to 2 do
  begin
    j := 0;
    while True do
    begin
      j := j + 1;
      if j = 3 then break;
    end;
    Print(i * 10 + j);
  end;
  // expect: 13
  // expect: 23
  j := 0;
  repeat
    j := j + 1;
    if j < 3 then continue;
    Print('repeat ' + IntToStr(j));
  until j >= 4;
  // expect: repeat 3
  // expect: repeat 4
  for i := 1 to 3 do Early(i);
  // expect: early 1
  for i := 1 to 3 do flags[i] := i <> 2;
  if flags[1] and not flags[2] then Print('flags');  // expect: flags
  grid[1, 2] := 7;
  Print(grid[1, 2] + grid[0, 0]);  // expect: 7
  for i := 2 to 6 do
    case i of
      1..3: Print('low ' + IntToStr(i));
      5: Print('five');
    else
      Print('else ' + IntToStr(i));
    end;
  // expect: low 2
  // expect: low 3
  // expect: else 4
  // expect: five
  // expect: else 6
  for i := 1 to 3 do
    try
      if i = 2 then break;
    finally
      Print('finally ' + IntToStr(i));
      Print('still ' + IntToStr(i));
    end;
  // expect: finally 1
  // expect: still 1
  // expect: finally 2
  // expect: still 2
  try
    n := 1 div (n - n);
    Print('never');
  except
    Print(ExceptionClassName + ': ' + ExceptionMessage);  // expect: EDivByZero: Division by zero
  end;
  try
    Raise('boom');
  except
    Print(ExceptionMessage);     // expect: boom
  end;
end.
