{ Texts that hold more than plain ASCII: a NUL inside an exception's
  message, names with letters of more than one byte, and Null as ''. }
var
  v: Variant;
begin
  try
    RaiseException('x'#0'y');
  except
    ShowMessage(Length(ExceptionMessage));   // expect: 3
    ShowMessage(Copy(ExceptionMessage, 3, 1)); // expect: y
  end;
  ShowMessage(NameCase('émile zola'));       // expect: Émile Zola
  ShowMessage(NameCase('ÉLODIE ÅSTRÖM'));    // expect: Élodie Åström
  ShowMessage(NameCase('jean-luc picard'));  // expect: Jean-luc Picard
  v := Null;
  ShowMessage(Length(v));                    // expect: 0
  ShowMessage(Length(VarToStr(v)));          // expect: 0
end.
