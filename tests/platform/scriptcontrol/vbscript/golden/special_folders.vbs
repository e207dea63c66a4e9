' GetSpecialFolder and the drives of Scripting.FileSystemObject: a drive
' is a mounted file system, named by its mount folder ("/" always).
Dim fso : Set fso = CreateObject("Scripting.FileSystemObject")
Host.Echo fso.GetSpecialFolder(0).Path, fso.GetSpecialFolder(1).Path, fso.GetSpecialFolder(1).ParentFolder.Path ' expect: /usr /usr/bin /usr
Host.Echo fso.FolderExists(fso.GetSpecialFolder(2)) ' expect: True
On Error Resume Next
fso.GetSpecialFolder 3 : Host.Echo Err.Number ' expect: 5
On Error GoTo 0
Host.Echo fso.DriveExists("/"), fso.GetDriveName("/"), "[" & fso.GetDriveName("relative/name") & "]" ' expect: True / []
Dim temp : temp = fso.GetSpecialFolder(2).Path
Dim drive : drive = fso.GetDriveName(temp)
Host.Echo Left(temp, Len(drive)) = drive, fso.DriveExists(drive), fso.DriveExists(drive & "/") ' expect: True True True
Host.Echo fso.GetDriveName(temp & "/no/such/file.txt") = drive ' expect: True
Dim d : Set d = fso.GetDrive(drive)
Host.Echo d.Path = drive, d = drive, d.RootFolder.Path = drive, d.IsReady, d.DriveLetter = "" ' expect: True True True True True
Host.Echo d.TotalSize > 0, d.FreeSpace <= d.TotalSize, d.AvailableSpace <= d.FreeSpace, Len(d.FileSystem) > 0 ' expect: True True True True
Host.Echo d.DriveType >= 1 And d.DriveType <= 5 ' expect: True
Host.Echo fso.GetDrive("/").Path, fso.GetFolder("/").IsRootFolder, fso.GetFolder("/").ParentFolder Is Nothing ' expect: / True True
Dim all : Set all = fso.Drives
Dim seen, root : seen = 0 : root = False
For Each x In all
  seen = seen + 1
  If x.Path = "/" Then root = True
Next
Host.Echo seen = all.Count, root, all.Item("/").Path ' expect: True True /
On Error Resume Next
fso.GetDrive "relative" : Host.Echo Err.Number ' expect: 5
Err.Clear : fso.GetDrive temp & "/kx_no_such_mount" : Host.Echo Err.Number, Err.Description ' expect: 68 Device unavailable
Host.Echo fso.DriveExists(temp & "/kx_no_such_mount"), fso.DriveExists("") ' expect: False False
