{ The left operand is read before the right one, also when reading the
  right one (a call) changes the variable the left one read. }
var
  x: Integer;
  d: Double;
  t: String;

function BumpX: Integer;
begin
  x := 100;
  Result := 1;
end;

function BumpD: Integer;
begin
  d := 100;
  Result := 1;
end;

function BumpT: String;
begin
  t := 'changed';
  Result := '!';
end;

begin
  x := 1;
  Print(x + BumpX);          // expect: 2
  x := 1;
  Print(x * (x + BumpX));    // expect: 2
  x := 1;
  Print(x < BumpX);          // expect: False
  d := 1.5;
  Print(d + BumpD);          // expect: 2.5
  t := 'kept';
  Print(t + BumpT);          // expect: kept!
end.
