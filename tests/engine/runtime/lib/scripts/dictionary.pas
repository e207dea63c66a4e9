{ Scripting.Dictionary through CreateOleObject: the class registry the
  script engines share, member names in any case, keys in the order added. }
var
  d, keys: Variant;
  i: Integer;
begin
  d := CreateOleObject('Scripting.Dictionary');
  d.Add('one', 1);
  d.ADD('two', 'zwei');
  d.add(3, 'three');
  ShowMessage(d.Count);                    // expect: 3
  ShowMessage(d.Item('two'));              // expect: zwei
  ShowMessage(d.Exists('one'));            // expect: True
  ShowMessage(d.Exists('ONE'));            // expect: False
  d.Remove('one');
  keys := d.Keys;
  for i := 0 to d.Count - 1 do
    ShowMessage(keys[i]);                  // expect: two
                                           // expect: 3
  try
    d.Add('two', 0);
  except
    ShowMessage(Pos('Description ::  This key is already associated with an element of this collection',
                    ExceptionMessage) > 0);   // expect: True
  end;
  try
    CreateOleObject('No.Such.Class');
  except
    ShowMessage(ExceptionMessage);         // expect: Invalid class string
  end;
  ShowMessage(d.HashVal(3) = d.HashVal(3.0)); // expect: True
  ShowMessage((d.HashVal('two') >= 0) and (d.HashVal('two') <= 1200)); // expect: True
  d.Key('two') := 'deux';
  ShowMessage(d.Item('deux'));             // expect: zwei
  d.Item('new') := 'made';
  ShowMessage(d.Count);                    // expect: 3
  try
    d.Remove('none');
  except
    ShowMessage(Pos('Element not found', ExceptionMessage) > 0);   // expect: True
  end;
  d.RemoveAll;
  ShowMessage(d.Count);                    // expect: 0
end.
