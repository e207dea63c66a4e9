{ s := s + x: the result whatever else reads or holds s. }
var
  s, t: String;
  v: Variant;
  i: Integer;

function Clobber: String;
begin
  s := 'zz';
  Result := '!';
end;

function Digits(n: Integer): String;
var own: String;
begin
  own := IntToStr(n);
  if n > 0 then own := own + Digits(n - 1);
  Result := own;
end;

procedure AddTail(var x: String);
begin
  x := x + '>';
end;

procedure Local(x: String);
begin
  x := x + '+';
  Print(x);
end;

begin
  for i := 1 to 5 do s := s + IntToStr(i);
  Print(s);                      // expect: 12345
  t := s;
  s := s + 'x';
  Print(t);                      // expect: 12345
  Print(s);                      // expect: 12345x
  t := s + '';
  s := s + s;
  Print(s);                      // expect: 12345x12345x
  Print(t);                      // expect: 12345x
  s := 'ab';
  s := s + Clobber;
  Print(s);                      // expect: ab!
  Print(Digits(4));              // expect: 43210
  s := 'a';
  AddTail(s);
  AddTail(s);
  Print(s);                      // expect: a>>
  Local(s);                      // expect: a>>+
  Print(s);                      // expect: a>>
  v := 'p';
  v := v + 'q';
  Print(v);                      // expect: pq
  v := '1';
  v := v + 2;
  Print(v);                      // expect: 3
  s := '';
  s := s + '';
  s := s + 'q';
  Print(s);                      // expect: q
end.
