{ Declarations: initial values before the block, groups sharing a value,
  array bounds, constants, hidden with variables. }
var
  i: Integer = 5;
  a, b: Integer = 1;
  ten: array[10] of Integer;
  one: array[1..10] of Integer;
  two: array[1..2, 0..3] of Integer;
  t, u: TThing;
const
  C = 2 * 3;
begin
  Print(i);                         // expect: 5
  Print(a + b);                     // expect: 2
  ten[0] := 1; ten[9] := 2;
  one[1] := 3; one[10] := 4;
  two[2, 3] := 5;
  Print(ten[0] + ten[9] + one[1] + one[10] + two[2, 3]);  // expect: 15
  Print(C);                         // expect: 6
  t := TThing.Create(1);
  u := TThing.Create(2);
  with t, u do Print(Count);        // expect: 2
  Print(_WithList_0.Count + _WithList_1.Count);  // expect: 3
  try
    ten[10] := 1;
  except
    Print(ExceptionClassName);      // expect: EVariantBadIndexError
  end;
end.
