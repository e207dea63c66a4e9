{ Scripting.FileSystemObject through CreateOleObject, in a folder of its
  own under the temporary folder. }
var
  fso, stream, item, drive: Variant;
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
  { The Unicode format: a byte-order mark and two bytes a character. }
  stream := fso.CreateTextFile(fso.BuildPath(root, 'wide.txt'), True, True);
  stream.Write('abc');
  stream.Close;
  ShowMessage(fso.GetFile(fso.BuildPath(root, 'wide.txt')).Size);   // expect: 8
  stream := fso.OpenTextFile(fso.BuildPath(root, 'wide.txt'), 1, False, -2);
  ShowMessage(stream.ReadAll);                  // expect: abc
  stream.Close;
  { Items: copies and moves keep the object on its file. }
  item := fso.GetFile(name);
  ShowMessage(item.Type);                       // expect: TXT File
  fso.CreateFolder(fso.BuildPath(root, 'sub'));
  item.Copy(fso.BuildPath(root, 'sub') + '/');
  item.Move(fso.BuildPath(root, 'moved.txt'));
  ShowMessage(item.Name);                       // expect: moved.txt
  ShowMessage(fso.GetFolder(fso.BuildPath(root, 'sub')).Files.Count);   // expect: 1
  fso.CopyFolder(fso.BuildPath(root, 'sub'), fso.BuildPath(root, 'copy'));
  ShowMessage(fso.FileExists(fso.BuildPath(root, 'copy/lines.txt')));   // expect: True
  fso.MoveFolder(fso.BuildPath(root, 'copy'), fso.BuildPath(root, 'sub') + '/');
  ShowMessage(fso.GetFolder(root).SubFolders.Count);    // expect: 1
  ShowMessage(fso.GetFolder(fso.BuildPath(root, 'sub')).Size);   // expect: 16
  try
    fso.CopyFolder(root, fso.BuildPath(root, 'sub/inner'));
  except
    ShowMessage(Pos('Invalid procedure call or argument', ExceptionMessage) > 0); // expect: True
  end;
  try
    fso.GetDrive(fso.BuildPath(root, 'sub'));
  except
    ShowMessage(Pos('Device unavailable', ExceptionMessage) > 0); // expect: True
  end;
  drive := fso.GetDrive('/');
  ShowMessage(drive.Path);                      // expect: /
  ShowMessage(fso.GetSpecialFolder(1).Path);    // expect: /usr/bin
  fso.DeleteFolder(root);
  ShowMessage(fso.FolderExists(root));          // expect: False
end.
