{ Integer arithmetic and integer variables: products that leave 32 bits
  widen to 64, results that fit go back into Integer variables, and a
  result that does not fit is an error that leaves the variable alone. }
var
  i, s, x: Integer;
  v: Variant;
begin
  s := 0;
  for i := 46339 to 46343 do
    s := s + (i * i) mod 7;
  Print(s);                                  // expect: 8
  x := (46341 * 46341) - 2147488281;
  Print(x);                                  // expect: 0
  x := 5;
  x := x * 3;
  x := x - 20;
  Print(x);                                  // expect: -5
  x := 2147483647;
  try
    x := x + 1;
  except
    Print(ExceptionClassName);               // expect: EVariantOverflowError
  end;
  try
    x := 1 - 2147483647 - 3;
  except
    Print(ExceptionClassName);               // expect: EVariantOverflowError
  end;
  Print(x);                                  // expect: 2147483647
  v := 46341 * 46341;
  v := v - 2147488281;
  Print(v);                                  // expect: 0
  v := 9223372036854775807;
  v := v + 1;
  Print(v > 9223372036854775000);            // expect: True
  x := -7;
  Print(x div 2);                            // expect: -3
  Print(x mod 2);                            // expect: -1
  try
    Print(x mod (x - x));
  except
    Print(ExceptionMessage);                 // expect: Division by zero
  end;
end.
