{ Array elements: reads and writes in one and two dimensions, indices
  evaluated once and converted, bounds errors caught by the script, and
  assignment of a whole array making an independent copy. }
var
  a, b: array[0..4] of Integer;
  m: array[1..2, 1..3] of Integer;
  i, calls: Integer;
  v: Variant;

function Idx: Integer;
begin
  calls := calls + 1;
  Result := 2;
end;

begin
  for i := 0 to 4 do
    a[i] := i * 10;
  a[3] := a[3] + a[1];
  Print(a[3]);                       // expect: 40
  calls := 0;
  a[Idx] := 5;
  i := a[Idx];
  Print(calls);                      // expect: 2
  Print(i);                          // expect: 5
  v := '4';
  a[v] := 77;
  Print(a[4]);                       // expect: 77
  b := a;
  a[0] := 9;
  Print(b[0]);                       // expect: 0
  Print(a[0]);                       // expect: 9
  m[2, 3] := 6;
  m[1, 3] := m[2, 3] * 2;
  Print(m[1, 3]);                    // expect: 12
  try
    a[5] := 1;
  except
    Print(ExceptionClassName);       // expect: EVariantBadIndexError
  end;
  try
    i := m[3, 1];
  except
    Print(ExceptionMessage);         // expect: Variant array bounds error
  end;
  try
    i := a[Idx - 3];
  except
    Print(ExceptionClassName);       // expect: EVariantBadIndexError
  end;
  { Once the variable holds an array of another shape, a write or read
    with a stored index takes the checked way and fails as it does. }
  a := m;
  i := 1;
  try
    a[i] := 4;
  except
    Print(ExceptionMessage);         // expect: Variant array bounds error
  end;
  try
    i := a[i];
  except
    Print(ExceptionMessage);         // expect: Variant array bounds error
  end;
end.
