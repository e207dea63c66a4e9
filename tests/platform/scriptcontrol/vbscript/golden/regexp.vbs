' RegExp: Test, Execute with Matches and SubMatches, Replace with $1.
Dim re : Set re = New RegExp
re.Pattern = "(\d+)-(\d+)"
re.Global = True
Host.Echo re.Test("a 1-2"), re.Test("none") ' expect: True False
Dim ms : Set ms = re.Execute("1-2 and 30-40")
Host.Echo ms.Count, ms(0).Value, ms(1).FirstIndex, ms(1).Length, ms(1).SubMatches(1) ' expect: 2 1-2 8 5 40
Dim m, s : For Each m In ms : s = s & "[" & m & "]" : Next : Host.Echo s ' expect: [1-2][30-40]
Host.Echo re.Replace("1-2 3-4", "$2-$1") ' expect: 2-1 4-3
re.Global = False : Host.Echo re.Replace("1-2 3-4", "x") ' expect: x 3-4
re.Pattern = "^b" : re.IgnoreCase = True : re.MultiLine = True
Host.Echo re.Test("a" & vbLf & "B") ' expect: True
Set re = CreateObject("VBScript.RegExp") : Host.Echo TypeName(re) ' expect: IRegExp2
