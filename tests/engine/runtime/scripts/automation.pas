{ Members of an automation object held in a Variant are called through
  its dispatch interface; failures are script errors. }
begin
  Print(Auto.Add(4, 2));            // expect: 42
  Auto.Name := 'set by script';
  Print(Auto.Name);                 // expect: set by script
  try
    Auto.Fail;
  except
    Print(ExceptionClassName);      // expect: EOleError
  end;
  Auto.Missing(1);
end.
// expect runtime error: OLE error 80020006: Missing: Unknown name
