{ A small download log: the main block files a few downloads given as
  "name|bytes" records, skips malformed ones, and prints a report; each
  host event given on the command line is logged as it arrives.

    kxscript download_report.pas --event DownloadComplete 'notes.txt|2048' }

var
  Names: Variant;
  Sizes: Variant;
  Count: Integer;
  Rejected: Integer;

{ Bytes in the largest unit that keeps the number at or above 1. }
function HumanSize(Bytes: Integer): String;
var
  Value: Extended;
  Units: String;
  Step: Integer;
begin
  Value := Bytes;
  Units := 'BKMGT';
  Step := 1;
  while (Value >= 1024) and (Step < Length(Units)) do
  begin
    Value := Value / 1024;
    Inc(Step);
  end;
  if Step = 1 then
    Result := IntToStr(Bytes) + ' B'
  else
    Result := FloatToStr(Round(Value * 10) / 10) + ' ' + Copy(Units, Step, 1) + 'iB';
end;

{ Splits "name|bytes" at the bar; raises for a record without one. }
procedure SplitRecord(Rec: String; var Name: String; var Bytes: Integer);
var
  Bar: Integer;
begin
  Bar := Pos('|', Rec);
  if Bar = 0 then
    RaiseException('no size in "' + Rec + '"');
  Name := NameCase(Trim(Copy(Rec, 1, Bar - 1)));
  Bytes := StrToInt(Trim(Copy(Rec, Bar + 1, Length(Rec))));
end;

{ The last index the arrays have room for. }
function LastSlot: Integer;
begin
  Result := Length(Names) - 1;
end;

{ Files one record; a malformed one is counted and reported, not fatal. }
procedure FileDownload(Rec: String);
var
  Name: String;
  Bytes: Integer;
begin
  try
    SplitRecord(Rec, Name, Bytes);
    if Count > LastSlot then
    begin
      SetLength(Names, Count * 2);
      SetLength(Sizes, Count * 2);
    end;
    Names[Count] := Name;
    Sizes[Count] := Bytes;
    Inc(Count);
  except
    Inc(Rejected);
    ShowMessage('skipped: ' + ExceptionMessage);
  end;
end;

procedure Report;
var
  i, Total, Largest: Integer;
begin
  Total := 0;
  Largest := 0;
  for i := 0 to Count - 1 do
  begin
    ShowMessage(Copy(Names[i] + '                    ', 1, 20) + HumanSize(Sizes[i]));
    Total := Total + Sizes[i];
    if Sizes[i] > Sizes[Largest] then
      Largest := i;
  end;
  ShowMessage(IntToStr(Count) + ' files, ' + HumanSize(Total) + ' in all, ' +
    IntToStr(Rejected) + ' rejected');
  if Count > 0 then
    ShowMessage('largest: ' + Names[Largest]);
end;

function EventRaised(EventType, EventData: String): String;
begin
  ShowMessage('event ' + EventType + ': ' + EventData);
  if CompareText(EventType, 'DownloadComplete') = 0 then
  begin
    FileDownload(EventData);
    Report;
  end;
  Result := '';
end;

begin
  Names := VarArrayCreate([0, 1], varVariant);
  Sizes := VarArrayCreate([0, 1], varVariant);
  Count := 0;
  Rejected := 0;
  FileDownload('setup.exe|73400320');
  FileDownload('  readme  | 912');
  FileDownload('holiday photos.zip|1572864');
  FileDownload('broken record');
  FileDownload('movie.mkv|lots');
  Report;
end.
