{ TList: adding, finding, removing and replacing objects; index errors. }
var
  L: TList;
  A, B, C: TObject;
begin
  L := TList.Create;
  A := TObject.Create;
  B := TObject.Create;
  C := TStringList.Create;
  ShowMessage(L.Add(A));             // expect: 0
  ShowMessage(L.Add(B));             // expect: 1
  ShowMessage(L.Add(nil));           // expect: 2
  ShowMessage(L.Count);              // expect: 3
  ShowMessage(L.IndexOf(B));         // expect: 1
  ShowMessage(L.IndexOf(C));         // expect: -1
  L.Insert(0, C);
  ShowMessage(L.IndexOf(A));         // expect: 1
  ShowMessage(TObject(L[0]).ClassName);  // expect: TStringList
  ShowMessage(L.Remove(A));          // expect: 1
  ShowMessage(L.Remove(A));          // expect: -1
  L[1] := A;
  ShowMessage(L.IndexOf(A));         // expect: 1
  ShowMessage(L.IndexOf(B));         // expect: -1
  L.Delete(0);
  ShowMessage(L.Count);              // expect: 2
  ShowMessage(L.Items[1] = nil);     // expect: True
  L.Clear;
  ShowMessage(L.Count);              // expect: 0
  L.Free;
  A.Free;
  B.Free;
  C.Free;
  L := TList.Create;
  try
    L.Delete(0);
  except
    ShowMessage(ExceptionMessage);   // expect: List index out of bounds (0)
  end;
  L.Add(nil);
  ShowMessage(L[-1]);
end.
// expect runtime error: List index out of bounds (-1)
