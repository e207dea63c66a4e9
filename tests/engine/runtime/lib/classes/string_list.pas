{ TStrings and TStringList: lines, objects, names and values, the two
  text views, sorting, Find and the duplicate rules. }
var
  S: TStringList;
  O: TObject;
  I: Integer;
begin
  S := TStringList.Create;
  ShowMessage(S.ClassName);                 // expect: TStringList
  ShowMessage(S.Add('b'));                  // expect: 0
  ShowMessage(S.Add('a'));                  // expect: 1
  S.Sorted := True;
  ShowMessage(S[0]);                        // expect: a
  ShowMessage(S.Find('b', I));              // expect: True
  ShowMessage(I);                           // expect: 1
  ShowMessage(S.Find('c', I));              // expect: False
  ShowMessage(I);                           // expect: 2
  ShowMessage(S.Find('A', I));              // expect: True
  ShowMessage(I);                           // expect: 0
  ShowMessage(S.Add('aa'));                 // expect: 1
  ShowMessage(S.CommaText);                 // expect: a,aa,b
  ShowMessage(S.Duplicates);                // expect: 0
  ShowMessage(S.Add('b'));                  // expect: 2
  ShowMessage(S.Count);                     // expect: 3
  S.Duplicates := dupAccept;
  S.Add('b');
  ShowMessage(S.Count);                     // expect: 4
  S.Duplicates := 2;
  ShowMessage(S.Duplicates);                // expect: 2
  try
    S.Add('a');
  except
    ShowMessage(ExceptionMessage);          // expect: String list does not allow duplicates
  end;
  try
    S.Insert(0, 'z');
  except
    ShowMessage(ExceptionMessage);          // expect: Operation not allowed on sorted list
  end;
  S.Sorted := False;
  ShowMessage(S.Sorted);                    // expect: False

  S.Clear;
  S.Values['key'] := 'v';
  ShowMessage(S.Count);                     // expect: 1
  ShowMessage(S.Names[0]);                  // expect: key
  ShowMessage(S.IndexOfName('key'));        // expect: 0
  ShowMessage(S.IndexOfName('KEY'));        // expect: 0
  S.Values['other'] := 'w';
  S.Values['key'] := 'x';
  ShowMessage(S.CommaText);                 // expect: key=x,other=w
  ShowMessage('[' + S.Values['none'] + ']'); // expect: []
  S.Values['key'] := '';
  ShowMessage(S.CommaText);                 // expect: other=w

  S.Text := 'a' + #13#10 + 'b';
  ShowMessage(S.Count);                     // expect: 2
  ShowMessage(S.CommaText);                 // expect: a,b
  S.CommaText := 'one,"two words",three';
  ShowMessage(S.Count);                     // expect: 3
  ShowMessage(S[1]);                        // expect: two words
  S[1] := 'second';
  S.Move(2, 0);
  ShowMessage(S.CommaText);                 // expect: three,one,second
  S.Insert(1, 'x');
  S.Delete(0);
  ShowMessage(S.CommaText);                 // expect: x,one,second
  ShowMessage(S.IndexOf('ONE'));            // expect: 1
  ShowMessage(S.IndexOf('none'));           // expect: -1

  O := TObject.Create;
  ShowMessage(S.AddObject('with', O));      // expect: 3
  S.InsertObject(0, 'first', O);
  ShowMessage(S.IndexOfObject(O));          // expect: 0
  S.Objects[0] := nil;
  ShowMessage(S.IndexOfObject(O));          // expect: 4
  ShowMessage(TObject(S.Objects[4]).ClassName);  // expect: TObject
  S.Sort;
  ShowMessage(S.CommaText);                 // expect: first,one,second,with,x
  O.Free;
  ShowMessage(S.Objects[3] <> nil);         // expect: True
  S.Free;
end.
