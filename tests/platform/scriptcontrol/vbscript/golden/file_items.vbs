' The File and Folder objects of Scripting.FileSystemObject: their
' properties, Copy, Move, Delete and Name, and the folder operations of the
' object itself, in a folder of their own under the temporary folder.
Dim fso : Set fso = CreateObject("Scripting.FileSystemObject")
Dim root : root = fso.BuildPath(fso.GetSpecialFolder(2).Path, "kx_items_" & fso.GetTempName)
Set top = fso.CreateFolder(root & "/")
Host.Echo top.Name = fso.GetFileName(root), top.Path = root, top.Type ' expect: True True File folder
Set s = top.CreateTextFile("a.txt") : s.Write "abc" : s.Close
Host.Echo top.Files.Count, top.Files.Item("a.txt").Size, top.Files("a.txt").Type ' expect: 1 3 TXT File
Dim f : Set f = fso.GetFile(root & "/a.txt")
Host.Echo f.ShortName, f.ShortPath = f.Path, f.ParentFolder.Path = root, f.Drive.Path = fso.GetDriveName(root) ' expect: a.txt True True True
Host.Echo f.Attributes, f.Attributes And 1, top.Attributes ' expect: 32 0 16
Host.Echo Abs(DateDiff("n", Now, f.DateCreated)) <= 1, Abs(DateDiff("n", Now, f.DateLastAccessed)) <= 1 ' expect: True True
Host.Echo f.DateCreated <= f.DateLastModified ' expect: True
Host.Echo "[" & fso.GetFileVersion(f.Path) & "]" ' expect: []
' Read-only: Delete and DeleteFile refuse without force.
f.Attributes = f.Attributes Or 1 : Host.Echo f.Attributes ' expect: 33
On Error Resume Next
f.Delete : Host.Echo Err.Number, Err.Description, fso.FileExists(f.Path) ' expect: 70 Permission denied True
Err.Clear : fso.DeleteFile f.Path : Host.Echo Err.Number ' expect: 70
On Error GoTo 0
f.Attributes = 0 : Host.Echo f.Attributes ' expect: 32
Set s = f.OpenAsTextStream(8) : s.WriteLine "def" : s.Close
Set s = f.OpenAsTextStream : Host.Echo s.ReadLine, s.AtEndOfStream ' expect: abcdef True
s.Close
Set s = top.CreateTextFile(".hidden") : s.Close
Host.Echo fso.GetFile(root & "/.hidden").Attributes, fso.GetFile(root & "/.hidden").Type ' expect: 34 HIDDEN File
' The object follows its file through Copy, Move and a new Name.
f.Copy root & "/b.txt"
Host.Echo fso.FileExists(root & "/b.txt"), fso.GetFile(root & "/b.txt").Size ' expect: True 7
fso.CreateFolder root & "/sub"
f.Move root & "/sub/"
Host.Echo f.Path = root & "/sub/a.txt", fso.FileExists(root & "/a.txt"), f.ParentFolder.Name ' expect: True False sub
f.Name = "c.txt" : Host.Echo f.Name, fso.FileExists(root & "/sub/c.txt") ' expect: c.txt True
On Error Resume Next
f.Name = "../x" : Host.Echo Err.Number, Err.Description ' expect: 52 Bad file name or number
Err.Clear : f.Copy root & "/b.txt", False : Host.Echo Err.Number ' expect: 58
Err.Clear : f.Move root & "/b.txt" : Host.Echo Err.Number ' expect: 58
Err.Clear : f.Move root & "/none/" : Host.Echo Err.Number ' expect: 76
On Error GoTo 0
' Folders: CopyFolder makes the destination or merges into it; a "/" at the
' end puts the folder inside.
fso.CopyFolder root & "/sub", root & "/copy"
Host.Echo fso.FileExists(root & "/copy/c.txt") ' expect: True
fso.CopyFolder root & "/sub", root & "/copy/"
Host.Echo fso.FileExists(root & "/copy/sub/c.txt"), fso.GetFolder(root & "/copy").Size ' expect: True 14
Set s = fso.CreateTextFile(root & "/sub/c.txt") : s.Write "new" : s.Close
fso.CopyFolder root & "/sub", root & "/copy"
Host.Echo fso.GetFile(root & "/copy/c.txt").Size ' expect: 3
On Error Resume Next
fso.CopyFolder root & "/sub", root & "/copy", False : Host.Echo Err.Number, Err.Description ' expect: 58 File already exists
Err.Clear : fso.CopyFolder root, root & "/sub/inner" : Host.Echo Err.Number, fso.FolderExists(root & "/sub/inner") ' expect: 5 False
Err.Clear : fso.MoveFolder root, root & "/sub/" : Host.Echo Err.Number, fso.FolderExists(root) ' expect: 5 True
Err.Clear : fso.MoveFolder root & "/sub", root & "/copy" : Host.Echo Err.Number ' expect: 58
Err.Clear : fso.CopyFolder root & "/none", root & "/x" : Host.Echo Err.Number, Err.Description ' expect: 76 Path not found
Err.Clear : fso.CopyFolder root & "/sub", root & "/b.txt" : Host.Echo Err.Number ' expect: 58
On Error GoTo 0
fso.MoveFolder root & "/copy", root & "/sub/"
Host.Echo fso.FolderExists(root & "/copy"), fso.FileExists(root & "/sub/copy/sub/c.txt") ' expect: False True
Dim moved : Set moved = fso.GetFolder(root & "/sub/copy")
moved.Move root & "/moved"
Host.Echo moved.Path = root & "/moved", moved.SubFolders.Count, moved.ParentFolder.Path = root ' expect: True 1 True
moved.Copy root & "/again"
Host.Echo fso.GetFolder(root & "/again").Files.Count ' expect: 1
moved.Name = "renamed" : Host.Echo fso.FolderExists(root & "/renamed"), moved.Name ' expect: True renamed
moved.Delete : Host.Echo fso.FolderExists(root & "/renamed") ' expect: False
' Trailing slashes: a folder name may end with one, a file name may not.
Host.Echo fso.FolderExists(root & "/sub/"), fso.FileExists(root & "/b.txt/"), fso.FileExists(root & "/b.txt") ' expect: True False True
Host.Echo fso.GetFolder(root & "/sub/").Name, fso.FileExists(""), fso.FolderExists("") ' expect: sub False False
On Error Resume Next
fso.GetFile root & "/b.txt/" : Host.Echo Err.Number ' expect: 53
Err.Clear : fso.GetFileVersion root & "/none.dll" : Host.Echo Err.Number ' expect: 53
Err.Clear : fso.GetFile root & "/b.txt" & Chr(0) & "x" : Host.Echo Err.Number, Err.Description ' expect: 52 Bad file name or number
Err.Clear : fso.DeleteFile root & "/b.txt" & Chr(0) : Host.Echo Err.Number, fso.FileExists(root & "/b.txt") ' expect: 52 True
Err.Clear : fso.CreateFolder "" : Host.Echo Err.Number ' expect: 5
' Objects never made: a variable never set, and Nothing where a name belongs.
Dim never
Err.Clear : never.FileExists "x" : Host.Echo Err.Number ' expect: 424
Err.Clear : Host.Echo fso.FolderExists(Nothing) : Host.Echo Err.Number, Err.Description ' expect: 91 Object variable not set
Err.Clear : Host.Echo fso.FolderExists(fso.GetFolder(root)) ' expect: True
On Error GoTo 0
' A read-only file stops DeleteFolder without force.
Set s = fso.CreateTextFile(root & "/sub/locked.txt") : s.Close
fso.GetFile(root & "/sub/locked.txt").Attributes = 1
On Error Resume Next
fso.DeleteFolder root & "/sub" : Host.Echo Err.Number, fso.FileExists(root & "/sub/locked.txt") ' expect: 70 True
On Error GoTo 0
fso.DeleteFolder root & "/sub", True : Host.Echo fso.FolderExists(root & "/sub") ' expect: False
fso.DeleteFolder root & "/"
Host.Echo fso.FolderExists(root), top.Name = fso.GetFileName(root) ' expect: False True
top.Files.Count ' expect error: 76 91 0
