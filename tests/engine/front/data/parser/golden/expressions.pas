begin
  x := -a * (b + c) div 2 mod 3 and not d or e xor f shl 1 shr 2 / 4;
  y := (a >= b) or (a <> b) and (a <= b) or (a > b) or (a < b) or (a = b);
  z := 1 in [1, 3..5, Max] = (obj is TObject);
  p := @Handler;
  q := a.b[1, i + 1].c(3, 'it''s', #65)(4).d;
  r := <Form1.Edit1.Text> + 1.5e-3 + $1F + 10;
  v := not not True;
end.
