// Scripting.FileSystemObject from JScript, in a folder of its own under the
// temporary folder: names, files and folders, streams in both formats, and
// the run-time errors scripts catch.
function echo() { Host.Echo(Array.prototype.join.call(arguments, ' ')); }
function code(e) { return (e.number & 0xFFFF) + ' ' + e.description; }
function attempt(f) { try { f(); return 'no error'; } catch (e) { return code(e); } }

var fso = new ActiveXObject('Scripting.FileSystemObject');
echo(fso.GetFileName('/a/b/c.txt'), fso.GetBaseName('/a/b/c.tar.gz'), fso.GetExtensionName('c.tar.gz')); // expect: c.txt c.tar gz
echo(fso.GetParentFolderName('/a/b/'), fso.BuildPath('/a', 'b'), fso.GetAbsolutePathName('/a/./b/../c')); // expect: /a /a/b /a/c
var root = fso.BuildPath(fso.GetSpecialFolder(2).Path(), 'kx_jsfso_' + fso.GetTempName());
var top = fso.CreateFolder(root);
echo(fso.FolderExists(root), fso.FolderExists(root + '/'), top.Path() == root, top.IsRootFolder()); // expect: true true true false
var name = fso.BuildPath(root, 'notes.txt');
var s = fso.CreateTextFile(name);
s.WriteLine('first'); s.Write('sec'); s.Write('ond'); s.WriteBlankLines(1);
echo(s.Line(), s.Column()); // expect: 3 1
s.Close();
echo(fso.GetFile(name).Size(), fso.FileExists(name), fso.FileExists(name + '/')); // expect: 13 true false
s = fso.OpenTextFile(name, 1);
echo(s.ReadLine(), s.Read(3), s.Line(), s.Column()); // expect: first sec 2 4
echo(s.ReadLine(), s.AtEndOfStream()); // expect: ond true
echo(attempt(function () { s.ReadLine(); })); // expect: 62 Input past end of file
s.Close();
echo(attempt(function () { s.ReadLine(); })); // expect: 54 Bad file mode
// The Unicode format: UTF-16 after a byte-order mark, read back either way.
var wide = fso.BuildPath(root, 'wide.txt');
s = fso.CreateTextFile(wide, true, true); s.Write('aé'); s.Close();
echo(fso.GetFile(wide).Size(), fso.OpenTextFile(wide, 1, false, -1).ReadAll(), fso.OpenTextFile(wide, 1, false, -2).ReadAll()); // expect: 6 aé aé
// Items: a folder's files by name, copies, moves and attributes.
var sub = fso.CreateFolder(fso.BuildPath(root, 'sub'));
fso.CopyFile(name, sub.Path() + '/');
var f = sub.Files().Item('notes.txt');
echo(sub.Files().Count(), f.Name(), f.ParentFolder().Name(), f.Type(), f.Attributes()); // expect: 1 notes.txt sub TXT File 32
f.Move(fso.BuildPath(root, 'moved.txt'));
echo(f.Path() == fso.BuildPath(root, 'moved.txt'), sub.Files().Count(), fso.GetFolder(root).Files().Count()); // expect: true 0 3
fso.CopyFolder(sub.Path(), fso.BuildPath(root, 'copy'));
echo(fso.FolderExists(fso.BuildPath(root, 'copy')), fso.GetFolder(root).SubFolders().Count()); // expect: true 2
echo(attempt(function () { fso.CopyFolder(root, fso.BuildPath(root, 'sub/inner')); })); // expect: 5 Invalid procedure call or argument
echo(attempt(function () { fso.GetFile(fso.BuildPath(root, 'none')); })); // expect: 53 File not found
echo(attempt(function () { fso.CreateFolder(root); })); // expect: 58 File already exists
echo(attempt(function () { fso.GetFolder(fso.BuildPath(root, 'none')); })); // expect: 76 Path not found
echo(attempt(function () { fso.OpenTextFile(root); })); // expect: 70 Permission denied
echo(attempt(function () { fso.OpenTextFile(name, 3); })); // expect: 5 Invalid procedure call or argument
echo(attempt(function () { fso.GetFile(name + '\0.bak'); })); // expect: 52 Bad file name or number
echo(attempt(function () { fso.GetDrive('relative'); })); // expect: 5 Invalid procedure call or argument
var drive = fso.GetDrive(fso.GetDriveName(root));
echo(drive.Path() == fso.GetDriveName(root), drive.TotalSize() > 0, fso.DriveExists('/'), fso.GetSpecialFolder(0).Path()); // expect: true true true /usr
fso.DeleteFolder(root);
echo(fso.FolderExists(root)); // expect: false
fso.GetFile(name); // expect error: 53
