{ Recursive calls keep the caller's locals: with few locals and with many,
  and when the inner call ends with an exception. }
function Few(n: Integer): Integer;
var a, b: Integer;
begin
  a := n;
  b := n * 2;
  if n > 0 then Few(n - 1);
  Result := a + b;
end;

function Many(n: Integer): Integer;
var a1, a2, a3, a4, a5, a6, a7, a8, a9, a10: Integer;
begin
  a1 := n; a2 := n * 2; a3 := n * 3; a4 := n * 4; a5 := n * 5;
  a6 := n * 6; a7 := n * 7; a8 := n * 8; a9 := n * 9; a10 := n * 10;
  if n > 0 then Many(n - 1);
  Result := a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10;
end;

procedure Thrower(n: Integer);
var k: Integer;
begin
  k := n;
  if n = 0 then Raise('bottom');
  try
    Thrower(n - 1);
  except
    Print(IntToStr(k) + ' ' + ExceptionMessage);
    Raise('again');
  end;
end;

function Sum3(a, b, c: Integer): Integer;
begin
  if a = 0 then Result := b + c else Result := Sum3(a - 1, b + a, c) + 1;
end;

begin
  Print(Few(4));           // expect: 12
  Print(Many(3));          // expect: 165
  try
    Thrower(2);
  except
    Print(ExceptionMessage);
  end;
  // expect: 1 bottom
  // expect: 2 again
  // expect: again
  Print(Sum3(3, 0, 10));   // expect: 19
end.
