// Constants, variables with arrays and initial values, routines with
// every kind of parameter, nested routines.
const
  Max = $FF;
  Name = 'kx' + #13#10;
var
  a, b: Integer = 1;
  grid: array[0..9, 5] of Double;
  open: array of Variant;
  flag: Boolean;

procedure Nothing;
begin
end;

procedure Fill(var list: TStringList; const count: Integer = 3; step, start: Integer);
var
  k: Integer;

  function Twice(x: Integer): Integer;
  begin
    Result := x * 2
  end;

begin
  for k := start to count do
    list.Add(IntToStr(Twice(k * step)))
end;

function Sum(): Integer;
begin
  Result := a + b
end;

begin
  Fill(MyList, Max, 1, 0);
  flag := Sum >= 2
end.
