{ Memory and file streams: reading and writing text, seeking, copying,
  loading and saving, string lists through streams. Runs in a scratch
  folder. }
var
  M, N: TMemoryStream;
  F: TFileStream;
  S: TStringList;
  Buf: string;
begin
  M := TMemoryStream.Create;
  ShowMessage(M.Write('abcdef', 6));        // expect: 6
  ShowMessage(M.Write('gh', 10));           // expect: 2
  ShowMessage(M.Write('ignored', 0));       // expect: 0
  ShowMessage(M.Size);                      // expect: 8
  ShowMessage(M.Position);                  // expect: 8
  ShowMessage(M.Read(Buf, 10));             // expect: 0
  ShowMessage('[' + Buf + ']');             // expect: []
  ShowMessage(M.Seek(-4, soFromEnd));       // expect: 4
  ShowMessage(M.Read(Buf, 10));             // expect: 4
  ShowMessage(Buf);                         // expect: efgh
  ShowMessage(M.Seek(1, soFromBeginning));  // expect: 1
  ShowMessage(M.Seek(2, soFromCurrent));    // expect: 3
  M.Position := 1;
  ShowMessage(M.Read(Buf, 3));              // expect: 3
  ShowMessage(Buf);                         // expect: bcd
  ShowMessage(VarType(M.Position) = varInt64);  // expect: True

  N := TMemoryStream.Create;
  M.Position := 5;
  ShowMessage(N.CopyFrom(M, 0));            // expect: 8
  ShowMessage(N.Size);                      // expect: 8
  M.Position := 2;
  N.Clear;
  ShowMessage(N.CopyFrom(M, 3));            // expect: 3
  N.Position := 0;
  N.Read(Buf, 100);
  ShowMessage(Buf);                         // expect: cde

  M.SaveToFile('bytes.bin');
  N.LoadFromFile('bytes.bin');
  ShowMessage(N.Size);                      // expect: 8
  ShowMessage(N.Position);                  // expect: 0
  N.Clear;
  N.Write('>', 1);
  M.SaveToStream(N);
  N.Position := 0;
  N.Read(Buf, 100);
  ShowMessage(Buf);                         // expect: >abcdefgh
  M.LoadFromStream(N);
  ShowMessage(M.Size);                      // expect: 9

  F := TFileStream.Create('file.txt', fmCreate);
  ShowMessage(F.ClassName);                 // expect: TFileStream
  F.Write('line one' + #10 + 'line two' + #10, 18);
  F.Free;
  F := TFileStream.Create('file.txt', fmOpenRead + fmShareDenyWrite);
  ShowMessage(F.Size);                      // expect: 18
  ShowMessage(F.Write('x', 1));             // expect: 0
  F.Seek(5, soFromBeginning);
  F.Read(Buf, 3);
  ShowMessage(Buf);                         // expect: one
  F.Free;

  S := TStringList.Create;
  S.LoadFromFile('file.txt');
  ShowMessage(S.Count);                     // expect: 2
  ShowMessage(S[1]);                        // expect: line two
  S.Add('line three');
  S.SaveToFile('copy.txt');
  S.Clear;
  F := TFileStream.Create('copy.txt', fmOpenReadWrite);
  S.LoadFromStream(F);
  ShowMessage(S.CommaText);                 // expect: "line one","line two","line three"
  F.Position := F.Size;
  S.Text := 'four';
  S.SaveToStream(F);
  F.Position := 0;
  S.LoadFromStream(F);
  ShowMessage(S.Count);                     // expect: 4
  F.Free;
  S.Free;
  M.Free;
  N.Free;
end.
