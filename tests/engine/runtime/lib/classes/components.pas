{ Components and their owners, collections, Assign, published properties. }
var
  Owner, Child, Free1: TComponent;
  C: TCollection;
  A, B: TStringList;
begin
  Owner := TComponent.Create(nil);
  Child := TComponent.Create(Owner);
  ShowMessage(Child.Owner = Owner);         // expect: True
  ShowMessage(Owner.Owner = nil);           // expect: True
  Child.Name := 'Button1';
  Child.Tag := 7;
  ShowMessage(Child.Name + ' ' + IntToStr(Child.Tag));  // expect: Button1 7
  Free1 := TComponent.Create(nil);
  ShowMessage(Free1.ClassName);             // expect: TComponent
  Free1.Free;
  Owner.Free;
  try
    ShowMessage(Child.Name);
  except
    ShowMessage(ExceptionClassName);        // expect: EAccessViolation
  end;

  C := TCollection.Create;
  ShowMessage(C.Count);                     // expect: 0
  C.Clear;
  ShowMessage(C.ClassName);                 // expect: TCollection
  C.Free;

  A := TStringList.Create;
  B := TStringList.Create;
  A.CommaText := 'x,y,z';
  B.Assign(A);
  ShowMessage(B.CommaText);                 // expect: x,y,z
  try
    B.Assign(TComponent.Create(nil));
  except
    ShowMessage(ExceptionMessage);          // expect: Cannot assign a TComponent to a TStringList
  end;
  A.Free;
  B.Free;
end.
