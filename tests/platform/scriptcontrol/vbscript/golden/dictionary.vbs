' Scripting.Dictionary from the class registry: items by key in the order
' added, the default Item, key comparison, For Each and its errors.
Dim d : Set d = CreateObject("scripting.DICTIONARY")
Host.Echo TypeName(d) = "Object" Or TypeName(d) = "Dictionary" ' expect: True
d.Add "b", 2 : d.Add "a", 1 : d.ADD 3, "three"
Host.Echo d.Count, d("a"), d.Item("b"), d(3) ' expect: 3 1 2 three
Host.Echo d.Exists("a"), d.exists("A"), d.Exists(3.0), d.Exists("3") ' expect: True False True False
d("c") = "let" : Host.Echo d.Count, d("c") ' expect: 4 let
Set d("obj") = d : Host.Echo d("obj").Count ' expect: 5
d.Remove "obj"
Dim k, line
For Each k In d : line = line & k & "=" & d(k) & ";" : Next
Host.Echo line ' expect: b=2;a=1;3=three;c=let;
Host.Echo Join(d.Keys, ","), Join(d.Items, ",") ' expect: b,a,3,c 2,1,three,let
Host.Echo UBound(d.Keys) ' expect: 3
d.Key("b") = "bee" : Host.Echo d("bee"), d.Exists("b") ' expect: 2 False
Host.Echo IsEmpty(d("missing")) ' expect: True
Host.Echo d.Count, d.Exists("missing") ' expect: 5 True
d.Item("a") = d.Item("a") + 10 : Host.Echo d("a") ' expect: 11
On Error Resume Next
d.Add "a", 0 : Host.Echo Err.Number, Err.Description ' expect: 457 This key is already associated with an element of this collection
Err.Clear : d.Remove "nope" : Host.Echo Err.Number, Err.Description ' expect: 32811 Element not found
Err.Clear : d.CompareMode = 1 : Host.Echo Err.Number ' expect: 5
Err.Clear : d.Key("nope") = "x" : Host.Echo Err.Number ' expect: 32811
Err.Clear : d.Key("a") = "bee" : Host.Echo Err.Number ' expect: 457
Err.Clear : d.NoSuchMember : Host.Echo Err.Number ' expect: 438
Err.Clear : Set o = CreateObject("No.Such.Class") : Host.Echo Err.Number ' expect: 429
On Error GoTo 0
d.RemoveAll : Host.Echo d.Count, UBound(d.Keys) ' expect: 0 -1
d.CompareMode = vbTextCompare : d.Add "Key", 1
Host.Echo d.CompareMode, d.Exists("KEY"), d("key") ' expect: 1 True 1
' HashVal: one bucket for keys that are one key, each among 0 to 1200.
Host.Echo d.HashVal("Key") = d.HashVal("KEY"), d.HashVal(1) = d.HashVal(1.0), d.HashVal(1) = d.HashVal("1") ' expect: True True False
Dim lo, hi, h : lo = 1201 : hi = -1
For i = 1 To 500 : h = d.HashVal("k" & i) : If h < lo Then lo = h
If h > hi Then hi = h
Next
Host.Echo lo >= 0, hi <= 1200, hi - lo > 600 ' expect: True True True
Dim many : Set many = CreateObject("Scripting.Dictionary")
For i = 1 To 2000 : many.Add "k" & i, i : Next
For i = 1 To 2000 Step 2 : many.Remove "k" & i : Next
Host.Echo many.Count, many("k2000"), many.Keys()(0) ' expect: 1000 2000 k2
d.Remove "nope" ' expect error: 32811 43 0
