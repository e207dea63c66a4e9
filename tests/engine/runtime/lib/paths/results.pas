{ A path that goes on after a call's result runs the call when the path
  runs, never while compiling: no call with unset arguments. }
var
  calls: Integer;

function Half(n: Integer): Variant;
begin
  calls := calls + 1;
  Result := VarArrayCreate([0, 2], varVariant);
  Result[1] := 10 div n;
end;

function Squares(n: Integer): Variant;
var i: Integer;
begin
  Result := VarArrayCreate([0, n], varVariant);
  for i := 0 to n do Result[i] := i * i;
end;

function Names: Variant;
begin
  Result := 'Edsger';
end;

function List: TStringList;
begin
  Result := TStringList.Create;
  Result.Add('only');
end;

begin
  ShowMessage(Half(2)[1]);               // expect: 5
  ShowMessage(calls);                    // expect: 1
  ShowMessage(Half(5)[1] + Half(1)[1]);  // expect: 12
  ShowMessage(calls);                    // expect: 3
  ShowMessage(Squares(5)[2]);            // expect: 4
  ShowMessage(Squares(9)[9]);            // expect: 81
  ShowMessage(Names[1]);                 // expect: E
  ShowMessage(List.Strings[0]);          // expect: only
  try
    ShowMessage(CreateOleObject('Some.App').Version);
  except
    ShowMessage(ExceptionMessage);       // expect: Invalid class string
  end;
  try
    ShowMessage(Half(0)[1]);
  except
    ShowMessage(ExceptionClassName);     // expect: EDivByZero
  end;
end.
