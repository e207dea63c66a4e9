' Scripting.FileSystemObject in a folder of its own under the temporary
' folder: names, files and folders, text streams and their errors.
Dim fso : Set fso = CreateObject("Scripting.FileSystemObject")
Host.Echo fso.GetFileName("/a/b/c.txt"), fso.GetBaseName("/a/b/c.tar.gz"), fso.GetExtensionName("x/c.tar.gz") ' expect: c.txt c.tar gz
Host.Echo fso.GetParentFolderName("/a/b/c.txt"), fso.GetParentFolderName("/a"), "[" & fso.GetParentFolderName("c") & "]" ' expect: /a/b / []
Host.Echo fso.BuildPath("/a/b", "c"), fso.BuildPath("/a/b/", "c"), fso.GetFileName("/a/b/") ' expect: /a/b/c /a/b/c b
Host.Echo fso.GetAbsolutePathName("/a/./b/../c/") ' expect: /a/c
Dim t : t = fso.GetTempName
Host.Echo Left(t, 3), Len(t), Right(t, 4) ' expect: rad 12 .tmp
Dim root : root = fso.BuildPath(fso.GetSpecialFolder(2).Path, "kx_fso_" & fso.GetTempName)
fso.CreateFolder root
Host.Echo fso.FolderExists(root), fso.FileExists(root) ' expect: True False
Dim name : name = fso.BuildPath(root, "notes.txt")
Dim s : Set s = fso.CreateTextFile(name)
s.WriteLine "first line" : s.Write "sec" : s.Write "ond"
Host.Echo s.Line, s.Column ' expect: 2 7
s.WriteBlankLines 2 : s.WriteLine "été" : s.Close
Host.Echo fso.FileExists(name) ' expect: True
Host.Echo fso.GetFile(name).Size ' expect: 25
Host.Echo fso.GetFile(name).Name ' expect: notes.txt
Set s = fso.OpenTextFile(name, 8) : s.WriteLine "appended" : s.Close
Set s = fso.OpenTextFile(name)
Host.Echo s.ReadLine ' expect: first line
Host.Echo s.Line ' expect: 2
Host.Echo s.Read(3) ' expect: sec
Host.Echo s.Column ' expect: 4
s.SkipLine : s.Skip 1 : Host.Echo s.Line, s.AtEndOfStream ' expect: 4 False
Host.Echo s.ReadLine ' expect: été
Host.Echo s.ReadLine ' expect: appended
Host.Echo s.AtEndOfStream ' expect: True
On Error Resume Next
s.ReadLine : Host.Echo Err.Number, Err.Description ' expect: 62 Input past end of file
Err.Clear : s.Write "x" : Host.Echo Err.Number ' expect: 54
s.Close
Err.Clear : fso.OpenTextFile fso.BuildPath(root, "none.txt") : Host.Echo Err.Number, Err.Description ' expect: 53 File not found
Err.Clear : fso.CreateFolder root : Host.Echo Err.Number, Err.Description ' expect: 58 File already exists
Err.Clear : fso.GetFolder fso.BuildPath(root, "none") : Host.Echo Err.Number, Err.Description ' expect: 76 Path not found
Err.Clear : fso.CreateTextFile name, False : Host.Echo Err.Number ' expect: 58
Err.Clear : fso.CreateTextFile fso.BuildPath(root, "no/such.txt") : Host.Echo Err.Number ' expect: 76
Err.Clear : fso.OpenTextFile name, 3 : Host.Echo Err.Number ' expect: 5
Err.Clear : fso.OpenTextFile root : Host.Echo Err.Number, Err.Description ' expect: 70 Permission denied
Err.Clear : fso.DeleteFile fso.BuildPath(root, "none.txt") : Host.Echo Err.Number ' expect: 53
On Error GoTo 0
Set s = fso.OpenTextFile(fso.BuildPath(root, "made.txt"), 2, True) : s.Write "x" : s.Close
fso.CopyFile name, fso.BuildPath(root, "copy.txt")
fso.CreateFolder fso.BuildPath(root, "sub")
fso.MoveFile fso.BuildPath(root, "copy.txt"), fso.BuildPath(root, "sub") & "/"
Dim folder : Set folder = fso.GetFolder(root)
Host.Echo folder.Files.Count, folder.SubFolders.Count, folder.Name = fso.GetFileName(root) ' expect: 2 1 True
Dim f, names
For Each f In folder.Files : names = names & f.Name & ";" : Next
Host.Echo names ' expect: made.txt;notes.txt;
For Each f In folder.SubFolders : Host.Echo f.Name, f.Files.Count, f.Files.Item("copy.txt").Size : Next ' expect: sub 1 34
Host.Echo folder.SubFolders("sub").Files("copy.txt").Name ' expect: copy.txt
Host.Echo folder.Size ' expect: 69
Host.Echo Abs(DateDiff("n", Now, fso.GetFile(name).DateLastModified)) <= 1 ' expect: True
fso.DeleteFile fso.BuildPath(root, "made.txt")
Host.Echo fso.FileExists(fso.BuildPath(root, "made.txt")) ' expect: False
fso.DeleteFolder root
Host.Echo fso.FolderExists(root) ' expect: False
fso.GetFile name ' expect error: 53 61 0
