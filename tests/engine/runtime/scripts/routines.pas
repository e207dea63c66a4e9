{ Routines: recursion, locals kept between calls, var parameters,
  defaults, forward calls, nested routines. }
var
  g: Integer;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;

function Counter: Integer;
var c: Integer;
begin
  c := c + 1;
  Result := c;
end;

procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;

procedure Collect(n: Integer; var total: Integer);
var mine: Integer;
begin
  if n = 0 then total := 100
  else
  begin
    Collect(n - 1, mine);
    total := mine + n;
  end;
end;

function Pad(s: String; width: Integer = 5): String;
begin
  Result := s;
  while Length2(Result) < width do Result := Result + '.';
end;

function Length2(s: String): Integer;
var k: Integer;
begin
  k := 0;
  while s[k + 1] <> '' do k := k + 1;
  Result := k;
end;

function Outer(x: Integer): Integer;
  function Inner(y: Integer): Integer;
  begin
    Result := y * 2;
  end;
begin
  Result := Inner(x) + 1;
end;

var a, b: Integer;
begin
  Print(Fib(15));                // expect: 610
  Counter;
  Counter;
  Print(Counter);                // expect: 3
  a := 1; b := 2;
  Swap(a, b);
  Print(IntToStr(a) + IntToStr(b));  // expect: 21
  Collect(3, g);
  Print(g);                      // expect: 106
  Print(Pad('ab'));              // expect: ab...
  Print(Pad('ab', 3));           // expect: ab.
  Print(Outer(20));              // expect: 41
end.
