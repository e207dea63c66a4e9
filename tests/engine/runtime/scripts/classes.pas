{ A native class: constructor, published properties, with, late binding,
  events, is. }
var
  t: TThing;
  v: Variant;

procedure Changed(Sender: TObject);
begin
  Print('changed ' + IntToStr(TThing(Sender).Count));
end;

begin
  t := TThing.Create(5);
  Print(t.Count);                // expect: 5
  t.Caption := 'hello';
  with t do
  begin
    Count := Count + 1;
    Print(Caption + ' ' + IntToStr(Count));  // expect: hello 6
  end;
  t.Enabled := True;
  Print(t.Enabled);              // expect: True
  Print(t is TThing);            // expect: True
  v := t;
  Print(v.Count);                // expect: 6
  t.OnChange := @Changed;
  t.Change;                      // expect: changed 6
  t.OnChange := nil;
  t.Change;
  t.Free;
  Print(t.Count);
end.
// expect runtime error: Object handle
