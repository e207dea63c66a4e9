{ Recursive calls keep the caller's texts and arrays too, and a var
  argument that is a local of the recursive caller gets the result of a
  native routine (Inc) or of a script routine called from inside. }
function Path(n: Integer): String;
var s: String;
begin
  s := 'L' + IntToStr(n);
  if n > 0 then Result := Path(n - 1) + '/' + s else Result := s;
end;

function Fill(n: Integer): Integer;
var a: array[0..2] of Integer;
begin
  a[0] := n;
  if n > 0 then Fill(n - 1);
  a[1] := a[0] * 10;
  Result := a[0] + a[1];
end;

procedure Twice(var x: Integer);
begin
  x := x * 2;
end;

function Count(n: Integer): Integer;
var c: Integer;
begin
  c := n;
  Inc(c);
  if n > 0 then Count(n - 1);
  Inc(c, 10);
  Twice(c);
  Result := c;
end;

begin
  Print(Path(3));    // expect: L0/L1/L2/L3
  Print(Fill(3));    // expect: 33
  Print(Count(3));   // expect: 28
end.
