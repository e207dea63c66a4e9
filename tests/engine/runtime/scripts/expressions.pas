{ Precedence, integer widening, floats, strings, sets, short-circuit. }
var
  calls: Integer;
  x: Integer;
  s: String;

function Touch: Boolean;
begin
  calls := calls + 1;
  Result := True;
end;

begin
  Print(2 + 3 * 4);              // expect: 14
  Print((2 + 3) * 4);            // expect: 20
  Print(10 - 4 - 3);             // expect: 3
  Print(not True = False);       // expect: True
  Print(-2 * 3);                 // expect: -6
  Print(6 and 3);                // expect: 2
  Print(7 / 2);                  // expect: 3.5
  Print(7 div 2);                // expect: 3
  Print(7 mod 3);                // expect: 1
  Print(2147483647 + 1);         // expect: 2147483648
  Print(46341 * 46341);          // expect: 2147488281
  x := 4;
  Print(x in [1, 3..5]);         // expect: True
  x := 2;
  Print(x in [1, 3..5]);         // expect: False
  s := 'ab' + 'cd';
  Print(s + '!');                // expect: abcd!
  Print(s[2]);                   // expect: b
  calls := 0;
  if False and Touch then Print('never');
  if True or Touch then Print(calls);  // expect: 0
  if True and Touch then Print(calls); // expect: 1
  Print((1 < 2) = (3 > 2));      // expect: True
end.
