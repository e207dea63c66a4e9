// The automation objects as JScript scripts read them: properties without
// a call, the default member called through the object, Enumerator over
// their collections and VBArray over the arrays they return.
function echo() { Host.Echo(Array.prototype.join.call(arguments, ' ')); }

var d = new ActiveXObject('Scripting.Dictionary');
d.Add('one', 1); d.Add('two', 2); d.Add('three', 3);
echo(d.Count, d('two'), d.Item('three'), typeof d.Count); // expect: 3 2 3 number
var keys = [];
for (var e = new Enumerator(d); !e.atEnd(); e.moveNext()) keys.push(e.item() + '=' + d(e.item()));
echo(keys.join(',')); // expect: one=1,two=2,three=3
var items = new VBArray(d.Items());
echo(items.ubound(1), items.toArray().join('+')); // expect: 2 1+2+3
d.CompareMode; // a read without a call is the value, not an error
echo(d.CompareMode); // expect: 0

var fso = new ActiveXObject('Scripting.FileSystemObject');
var temp = fso.GetSpecialFolder(2);
echo(temp.Path == fso.GetSpecialFolder(2).Path, fso.FolderExists(temp.Path), temp.IsRootFolder); // expect: true true false
var root = fso.BuildPath(temp.Path, 'kx_jsreads_' + fso.GetTempName());
var folder = fso.CreateFolder(root);
var names = ['b.txt', 'a.txt', 'c.log'];
for (var i = 0; i < names.length; i++) folder.CreateTextFile(names[i]).Close();
var listed = [];
for (var e = new Enumerator(folder.Files); !e.atEnd(); e.moveNext()) listed.push(e.item().Name + ':' + e.item().Size);
echo(folder.Files.Count, listed.join(',')); // expect: 3 a.txt:0,b.txt:0,c.log:0
echo(folder.Files('c.log').Type, folder.Files.Item('a.txt').ParentFolder.Name == fso.GetFileName(root)); // expect: LOG File true
var sawRoot = false;
for (var e = new Enumerator(fso.Drives); !e.atEnd(); e.moveNext()) if (e.item().Path == '/') sawRoot = true;
echo(sawRoot, fso.GetDrive('/').IsReady, fso.GetDrive('/').DriveLetter === ''); // expect: true true true
fso.DeleteFolder(root);
echo(fso.FolderExists(root)); // expect: false
