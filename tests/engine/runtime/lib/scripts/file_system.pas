{ Scripting.FileSystemObject through CreateOleObject, in a folder of its
  own under the temporary folder. }
var
  fso, stream: Variant;
  root, name: string;
begin
  fso := CreateOleObject('Scripting.FileSystemObject');
  root := fso.BuildPath(fso.GetSpecialFolder(2).Path, 'kx_pas_' + fso.GetTempName);
  fso.CreateFolder(root);
  ShowMessage(fso.FolderExists(root));          // expect: True
  name := fso.BuildPath(root, 'lines.txt');
  stream := fso.CreateTextFile(name);
  stream.WriteLine('one');
  stream.writeline('two');
  stream.Close;
  ShowMessage(fso.GetFile(name).Size);          // expect: 8
  stream := fso.OpenTextFile(name, 1);
  while not stream.AtEndOfStream do
    ShowMessage(stream.ReadLine);               // expect: one
                                                // expect: two
  stream.Close;
  ShowMessage(fso.GetExtensionName(name));      // expect: txt
  try
    fso.OpenTextFile(fso.BuildPath(root, 'missing.txt'));
  except
    ShowMessage(Pos('File not found', ExceptionMessage) > 0); // expect: True
  end;
  fso.DeleteFolder(root);
  ShowMessage(fso.FolderExists(root));          // expect: False
end.
