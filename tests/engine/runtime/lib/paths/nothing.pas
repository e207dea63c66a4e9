{ A member path on a Variant that holds no object (Null, nil, Empty) is a
  run-time error naming the member, and leaves the variable as it was. }
var
  w, c: Variant;
  fresh: array[1] of Variant;
begin
  w := Null;
  try
    w.Caption := 'abc';
  except
    ShowMessage(ExceptionMessage);       // expect: Cannot access member 'Caption': the value is Null
  end;
  ShowMessage(VarType(w) = varNull);     // expect: True
  w := nil;
  try
    ShowMessage(w.Items.Count);
  except
    ShowMessage(ExceptionMessage);       // expect: Cannot access member 'Items': the value is nil
  end;
  ShowMessage(w);                        // expect: 0
  c := fresh[0];
  try
    with c do Zap := 5;
  except
    ShowMessage(ExceptionMessage);       // expect: Cannot access member 'Zap': the value is Empty
  end;
  ShowMessage(VarType(c));               // expect: 0
end.
