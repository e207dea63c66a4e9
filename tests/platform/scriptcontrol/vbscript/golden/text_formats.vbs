' The format argument of the text streams: Unicode (-1) writes UTF-16 LE
' after a byte-order mark, the default (-2) reads what a mark says and the
' code page (0) otherwise; appending keeps the encoding a file has.
Dim fso : Set fso = CreateObject("Scripting.FileSystemObject")
Dim root : root = fso.BuildPath(fso.GetSpecialFolder(2).Path, "kx_formats_" & fso.GetTempName)
fso.CreateFolder root
Dim wide : wide = root & "/wide.txt"
Set s = fso.CreateTextFile(wide, True, True) : s.Write "aé" : s.Close
Host.Echo fso.GetFile(wide).Size ' expect: 6
Set s = fso.OpenTextFile(wide, 1, False, -1) : Host.Echo s.ReadAll : s.Close ' expect: aé
Set s = fso.OpenTextFile(wide, 1, False, -2) : Host.Echo s.ReadAll : s.Close ' expect: aé
Set s = fso.OpenTextFile(wide, 8, False, -2) : s.WriteLine "z" : s.Close
Host.Echo fso.GetFile(wide).Size ' expect: 10
Set s = fso.OpenTextFile(wide, 8, False, -1) : s.Write "!" : s.Close
Set s = fso.GetFile(wide).OpenAsTextStream(1, -2)
Host.Echo s.ReadLine, s.ReadLine, s.AtEndOfStream ' expect: aéz ! True
s.Close
Host.Echo fso.GetFile(wide).Size ' expect: 12
' A new file for writing in the Unicode format starts with its mark.
Set s = fso.OpenTextFile(root & "/new.txt", 2, True, -1) : s.Write "ab" : s.Close
Host.Echo fso.GetFile(root & "/new.txt").Size ' expect: 6
Set s = fso.OpenTextFile(root & "/new.txt", 8, True, -1) : s.Write "c" : s.Close
Host.Echo fso.GetFile(root & "/new.txt").Size ' expect: 8
' The code page: "é" is two bytes of UTF-8, and the default reads it back.
Set s = fso.CreateTextFile(root & "/plain.txt", True, False) : s.Write "aé" : s.Close
Host.Echo fso.GetFile(root & "/plain.txt").Size ' expect: 3
Set s = fso.OpenTextFile(root & "/plain.txt", 1, False, -2) : Host.Echo s.ReadAll, s.Column : s.Close ' expect: aé 3
Set s = fso.OpenTextFile(root & "/plain.txt", 1, False, 0) : Host.Echo s.Read(2) : s.Close ' expect: aé
On Error Resume Next
Set s = fso.OpenTextFile(wide, 1, False, 1) : Host.Echo Err.Number ' expect: 5
Err.Clear : Set s = fso.GetFile(wide).OpenAsTextStream(4) : Host.Echo Err.Number ' expect: 5
' A closed stream refuses every use, and closing it again does no harm.
Err.Clear : Set s = fso.OpenTextFile(wide) : s.Close : s.Close : Host.Echo Err.Number ' expect: 0
s.ReadLine : Host.Echo Err.Number, Err.Description ' expect: 54 Bad file mode
Err.Clear : Set s = fso.CreateTextFile(root & "/w.txt") : s.Close : s.Write "x" : Host.Echo Err.Number ' expect: 54
Err.Clear : Set s = fso.OpenTextFile(root & "/w.txt") : s.Read 1 : Host.Echo Err.Number, Err.Description ' expect: 62 Input past end of file
On Error GoTo 0
fso.DeleteFolder root
Host.Echo fso.FolderExists(root) ' expect: False
