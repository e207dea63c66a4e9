{ The download report's pattern: 100,000 records filed one by one into a
  Variant array that a routine doubles with SetLength when it is full. }
var Names: Variant; Count, i: Integer;

function LastSlot: Integer;
begin
  Result := Length(Names) - 1;
end;

procedure FileDownload(Name: String);
begin
  if Count > LastSlot then
    SetLength(Names, Count * 2);
  Names[Count] := Name;
  Inc(Count);
end;

begin
  Names := VarArrayCreate([0, 0], varVariant);
  Count := 0;
  for i := 1 to 100000 do FileDownload('file' + IntToStr(i));
  ShowMessage(IntToStr(Count) + ' ' + Names[Count - 1]);
end.
