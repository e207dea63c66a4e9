{ Real literals: the fraction is optional before an exponent. }
begin
  Print(1e6);                        // expect: 1000000
  Print(5E-2);                       // expect: 0.05
  Print(1E+5);                       // expect: 100000
  Print(1.5e2);                      // expect: 150
  Print(2e0 * 3);                    // expect: 6
end.
