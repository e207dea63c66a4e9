' Comments, Rem, separators, continuation and literals.
Rem a whole-line remark
Dim a : a = 1 + _
    2 ' continued
Host.Echo a ' expect: 3
Host.Echo &HFF, &H7FFF, &HFFFF, &H10000, &O17, &HFFFFFFFF ' expect: 255 32767 -1 65536 15 -1
Host.Echo TypeName(32767), TypeName(32768), TypeName(2147483648), TypeName(1.5) ' expect: Integer Long Double Double
Host.Echo "say ""hi""", Len("") ' expect: say "hi" 0
Host.Echo #1/2/2000#, #2000-03-04 10:30:00 PM# ' expect: 1/2/2000 3/4/2000 10:30:00 PM
Dim [my var] : [my var] = "bracketed"
Host.Echo [my var] ' expect: bracketed
' A generated expression far longer than any nesting limit.
Execute "Host.Echo 1" & Replace(Space(3000), " ", "+1") ' expect: 3001
Dim sum : sum = Eval(Replace(Space(20000), " ", "1+") & "0") : Host.Echo sum ' expect: 20000
