program Statements;

{ Every statement kind of the language, nested a little. }
var
  i, total: Integer;
  s: string;

begin
  total := 0;
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then
      Continue
    else if i > 7 then
      Break;
    total := total + i
  end;
  for i := 10 downto 1 do ;
  while total > 100 do
    total := total - 100;
  repeat
    total := total + 1;
    s := s + 'x'
  until Length(s) >= 5;
  case total mod 3 of
    0: total := total + 1;
    1, 2..3: ;
  else
    total := -total
  end;
  try
    total := total div 0
  except
    total := 0
  end;
  try
    DoSomething(total, 'a''b')
  finally
    Exit
  end;
  with List, Form.Controls[0] do
    Caption := 'done';
  ;
end.
