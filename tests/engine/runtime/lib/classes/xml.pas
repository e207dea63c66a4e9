{ XML elements and documents through the engine's XML model. }
var
  D, E: TfsXMLDocument;
  R, X, Y, Z: TfsXMLItem;
  M: TMemoryStream;
  Buf: string;
begin
  D := TfsXMLDocument.Create;
  R := D.Root;
  R.Name := 'config';
  X := R.Add;
  X.Name := 'item';
  X.Prop['id'] := '1';
  X.Prop['title'] := 'a "quoted" <title>';
  X.Data := 42;
  ShowMessage(X.Prop['title']);             // expect: a "quoted" <title>
  ShowMessage(X.Text);                      // expect: id="1" title="a &#34;quoted&#34; &#60;title&#62;"
  ShowMessage(X.Data);                      // expect: 42
  ShowMessage(R.Count);                     // expect: 1
  ShowMessage(R[0] = X);                    // expect: True
  ShowMessage(X.Parent = R);                // expect: True
  ShowMessage(X.Root = R);                  // expect: True
  ShowMessage(R.Parent = nil);              // expect: True

  Y := TfsXMLItem.Create;
  Y.Name := 'first';
  R.InsertItem(0, Y);
  ShowMessage(R.Find('ITEM'));              // expect: 1
  ShowMessage(R.Find('none'));              // expect: -1
  Z := R.FindItem('extra');
  ShowMessage(R.Count);                     // expect: 3
  ShowMessage(R.FindItem('first') = Y);     // expect: True
  Z.AddItem(Y);
  ShowMessage(R.Count);                     // expect: 2
  ShowMessage(Y.Parent = Z);                // expect: True
  ShowMessage(Y.ClassName);                 // expect: TfsXMLItem

  M := TMemoryStream.Create;
  D.SaveToStream(M);
  E := TfsXMLDocument.Create;
  M.Position := 0;
  E.LoadFromStream(M);
  ShowMessage(E.Root.Name);                 // expect: config
  ShowMessage(E.Root[0].Prop['title']);     // expect: a "quoted" <title>
  ShowMessage(E.Root.Items[1][0].Name);     // expect: first
  E.SaveToFile('doc.xml');
  D.LoadFromFile('doc.xml');
  ShowMessage(D.Root.Count);                // expect: 2
  try
    ShowMessage(X.Name);
  except
    ShowMessage(ExceptionClassName);        // expect: EAccessViolation
  end;
  X := D.Root[0];
  X.Free;
  ShowMessage(D.Root.Count);                // expect: 1
  try
    D.Root.Free;
  except
    ShowMessage(ExceptionMessage);          // expect: The root element of a document is freed with its document
  end;
  D.Root.Clear;
  ShowMessage(D.Root.Count);                // expect: 0
  Y := TfsXMLItem.Create;
  Y.Add.Name := 'kept';
  Y.Free;
  D.Free;
  E.Free;
  M.Free;
end.
