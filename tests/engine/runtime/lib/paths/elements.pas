{ Paths that go on after an element of a Variant array: the element is
  known only when the path runs, so the rest is bound then. }
var
  a: array[3] of Variant;
  names: array[1..3] of Variant;
  m: array[2, 2] of Variant;
  v, row: Variant;
  L: TStringList;
  s: String;
begin
  row := VarArrayCreate([0, 2], varVariant);
  a[0] := row;
  a[0][1] := 7;                          // written into a[0] itself
  a[0][2] := a[0][1] * 6;
  ShowMessage(a[0][1]);                  // expect: 7
  ShowMessage(a[0][2]);                  // expect: 42
  ShowMessage(VarType(row[1]));          // expect: 0

  names[2] := 'Grace';
  ShowMessage(names[2][1]);              // expect: G
  names[2][1] := 'T';
  ShowMessage(names[2]);                 // expect: Trace

  m[0, 1] := VarArrayCreate([0, 1], varVariant);
  m[0, 1][1] := 'deep';
  ShowMessage(m[0, 1][1]);               // expect: deep

  v := VarArrayCreate([0, 1], varVariant);
  v[0] := VarArrayCreate([0, 1], varVariant);
  v[0][1] := VarArrayCreate([0, 1], varVariant);
  v[0][1][0] := 'three levels';
  ShowMessage(v[0][1][0]);               // expect: three levels

  L := TStringList.Create;
  L.Add('first');
  a[1] := L;
  a[1].Add('second');
  ShowMessage(a[1].Count);               // expect: 2
  ShowMessage(a[1].Strings[1]);          // expect: second
  v[1] := L;
  ShowMessage(v[1].Strings[0]);          // expect: first
  L.Free;

  try
    a[2].Name := 'x';
  except
    ShowMessage(ExceptionMessage);       // expect: Cannot access member 'Name': the value is Empty
  end;
  try
    s := names[3][1];
  except
    ShowMessage(ExceptionMessage);       // expect: Cannot index: the value is Empty
  end;
end.
