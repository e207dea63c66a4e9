{ What scripts meet when they get objects or files wrong: each error is a
  run-time error that try/except can take. }
var
  S: TStringList;
  L: TObject;
  M: TMemoryStream;
  F: TFileStream;
  V: Variant;
  Buf: string;
begin
  S := TStringList.Create;
  S.Free;
  try
    S.Add('x');
  except
    ShowMessage(ExceptionClassName);        // expect: EAccessViolation
  end;
  V := 123456;
  try
    TStringList(V).Add('x');
  except
    ShowMessage(ExceptionClassName);        // expect: EAccessViolation
  end;
  L := TList.Create;
  M := TMemoryStream.Create;
  S := TStringList.Create;
  try
    S.SaveToStream(TStream(L));
  except
    ShowMessage(ExceptionClassName);        // expect: EInvalidCast
  end;
  try
    S.SaveToStream(nil);
  except
    ShowMessage(ExceptionMessage);          // expect: Member SAVETOSTREAM called on a nil object
  end;
  S := nil;
  try
    S.Add('x');
  except
    ShowMessage(ExceptionMessage);          // expect: Member ADD called on a nil object
  end;
  try
    F := TFileStream.Create('no/such/folder/file.txt', fmCreate);
  except
    ShowMessage(ExceptionMessage);          // expect: Cannot create file "no/such/folder/file.txt". No such file or directory
  end;
  try
    F := TFileStream.Create('missing.txt', fmOpenRead);
  except
    ShowMessage(ExceptionMessage);          // expect: Cannot open file "missing.txt". No such file or directory
  end;
  try
    M.Seek(0, 7);
  except
    ShowMessage(ExceptionMessage);          // expect: Invalid stream seek origin (7)
  end;
  try
    TStrings.Create;
  except
    ShowMessage(ExceptionMessage);          // expect: Cannot create an instance of an abstract class
  end;
  M.Write('abc', 3);
  try
    TList(L).Insert(5, nil);
  except
    ShowMessage(ExceptionMessage);          // expect: List index out of bounds (5)
  end;
  F := TFileStream.Create('readonly.txt', fmCreate);
  F.Free;
  F := TFileStream.Create('readonly.txt', fmOpenRead);
  try
    F.CopyFrom(M, 0);
  except
    ShowMessage(ExceptionMessage);          // expect: Stream write error
  end;
  F.Free;
  M.Position := 1;
  ShowMessage(M.Read(Buf, -3));             // expect: 0
  ShowMessage(M.Write('abc', -1));          // expect: 0
  M.Position := 2;
  L.Free;
  L := TMemoryStream.Create;
  TMemoryStream(L).CopyFrom(M, 5);
end.
// expect runtime error: Stream read error
