{ The shapes loops are made of: conditions on Integer variables and
  constants, elements of a one-dimensional array tested and stored, the
  step statements v := v + w, Inc and Dec; with values of every kind
  and at the edges of 32 bits, as the general rules give them. }
const
  Limit = 99;
var
  flags: array[0..99] of Boolean;
  saved: Variant;
  i, j, count, x: Integer;
  v: Variant;
begin
  for i := 0 to Limit do
    flags[i] := True;
  count := 0;
  for i := 2 to Limit do
    if flags[i] then
    begin
      Inc(count);
      j := i + i;
      while j <= Limit do
      begin
        flags[j] := False;
        j := j + i;
      end;
    end;
  ShowMessage(count);                        // expect: 25
  saved := flags;
  v := 'seven';
  flags[7] := v;
  ShowMessage(saved[7]);                     // expect: True
  ShowMessage(flags[7]);                     // expect: seven
  v := Null;
  flags[8] := v;
  try
    if flags[8] then ShowMessage('Null holds');
  except
    ShowMessage(ExceptionMessage);           // expect: Could not convert variant of type (Null) into type (Boolean)
  end;
  v := 1;
  flags[9] := v;
  if flags[9] then ShowMessage('1 holds');   // expect: 1 holds
  try
    flags[100] := True;
  except
    ShowMessage(ExceptionClassName);         // expect: EVariantBadIndexError
  end;
  try
    if flags[-1] then ShowMessage('none');
  except
    ShowMessage(ExceptionClassName);         // expect: EVariantBadIndexError
  end;
  x := 2147483646;
  Inc(x);
  ShowMessage(x);                            // expect: 2147483647
  try
    Inc(x);
  except
    ShowMessage(ExceptionClassName);         // expect: EVariantOverflowError
  end;
  ShowMessage(x);                            // expect: 2147483647
  x := -2147483647;
  Dec(x);
  ShowMessage(x);                            // expect: -2147483648
  try
    x := x - 1;
  except
    ShowMessage(ExceptionClassName);         // expect: EVariantOverflowError
  end;
  x := 5;
  Dec(x, 7);
  ShowMessage(x);                            // expect: -2
  v := 2147483647;
  Inc(v);
  ShowMessage(VarType(v));                   // expect: 20
  ShowMessage(v);                            // expect: 2147483648
  v := '41';
  Inc(v);
  ShowMessage(v);                            // expect: 42
  v := 2.5;
  Dec(v, 1);
  ShowMessage(v);                            // expect: 1.5
  v := Null;
  Inc(v);
  ShowMessage(VarType(v));                   // expect: 1
  v := 'x';
  try
    Inc(v);
  except
    ShowMessage(ExceptionClassName);         // expect: EVariantTypeCastError
  end;
  ShowMessage(v);                            // expect: x
  x := 3;
  v := 2.5;
  try
    x := x + v;                              { 5.5, stored rounded to even }
  except
    ShowMessage(ExceptionClassName);
  end;
  ShowMessage(x);                            // expect: 6
  v := 3.0;
  j := 0;
  while j < v do
    j := j + 1;
  ShowMessage(j);                            // expect: 3
  v := '2';
  j := 0;
  repeat
    j := j + 1;
  until j >= v;
  ShowMessage(j);                            // expect: 2
  v := Null;
  if j < v then ShowMessage('less than Null') else ShowMessage('not less than Null'); // expect: not less than Null
  if v < j then ShowMessage('Null is less'); // expect: Null is less
end.
