{ Writes the string-list tables that the classes module's tests match:
  fpc's Classes unit is the reference for comma text, text splitting,
  sort order, Find, Values and IndexOfName.
  Build and run with ./generate.sh; fields are tab-separated, with
  backslash, tab, CR and LF written as \\, \t, \r and \n. }
program gen_string_list_tables;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

function Esc(const S: string): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(S) do
    case S[I] of
      '\': Result := Result + '\\';
      #9: Result := Result + '\t';
      #10: Result := Result + '\n';
      #13: Result := Result + '\r';
    else
      Result := Result + S[I];
    end;
end;

// Splits a case given as fields separated by '|' (no case needs a '|').
procedure SplitCase(const S: string; Into: TStrings);
var
  P, Start: Integer;
begin
  Into.Clear;
  if S = '' then Exit;
  Start := 1;
  for P := 1 to Length(S) + 1 do
    if (P > Length(S)) or (S[P] = '|') then
    begin
      Into.Add(Copy(S, Start, P - Start));
      Start := P + 1;
    end;
end;

function Fields(L: TStrings): string;
var
  I: Integer;
begin
  Result := IntToStr(L.Count);
  for I := 0 to L.Count - 1 do
    Result := Result + #9 + Esc(L[I]);
end;

const
  LineSets: array[0..15] of string = (
    'a|b|c', 'one word|two', '', '|', 'a||b', 'say "hi"', '"', 'x,y', 'tab'#9'here',
    ' lead', 'trail ', 'a=b|c', '''single''', 'semi;colon', 'new'#10'line', 'ünï'
  );
  CommaTexts: array[0..17] of string = (
    'a,b,c', '"a b",c', 'a b,c', '"a""b",c', '"unclosed', ',,', ' a , b ', '"a"b,c',
    '', 'x', '"",""', 'a,"b,c",d', 'tab'#9'sep', '  ', '"q"  ,r', 'a' + #10 + 'b', '"x" y', '""'
  );
  Texts: array[0..11] of string = (
    'a'#13#10'b', 'a'#10'b', 'a'#13'b', 'a'#13#10, 'a'#10#10'b', #13#10, '', 'x',
    'a'#13#13#10'b', 'a'#10#13'b', 'trailing'#13, 'mixed'#13#10'lines'#10'and'#13'breaks'
  );
  SortSets: array[0..7] of string = (
    'b|a|c', 'Banana|apple|Cherry', 'a10|a9|a1|A2', 'z|Y|x|W', '_x|x|1|Z|-',
    'ab|a|abc', 'same|Other|third|Fourth|fifth', ' b|a|!c'
  );
  FindSets: array[0..3] of string = ('a|c|e|g', 'Alpha|beta|Gamma', '', 'one');
  FindKeys: array[0..6] of string = ('a', 'b', 'E', 'h', '', 'BETA', 'zzz');
  ValueSets: array[0..4] of string = (
    'key=value|other=x', 'KEY=upper|key=lower', 'a=|b==c|=empty', 'no equals|x=1', ''
  );
  ValueNames: array[0..6] of string = ('key', 'KEY', 'other', 'a', 'b', '', 'missing');

var
  L: TStringList;
  Output: TextFile;
  I, J, Index: Integer;
  Found: Boolean;

procedure OpenTable(const Name: string);
begin
  AssignFile(Output, Name);
  Rewrite(Output);
end;

begin
  L := TStringList.Create;

  // lines -> CommaText
  OpenTable('commatext_write.tsv');
  for I := Low(LineSets) to High(LineSets) do
  begin
    SplitCase(LineSets[I], L);
    WriteLn(Output, Fields(L), #9, Esc(L.CommaText));
  end;
  CloseFile(Output);

  // CommaText -> lines
  OpenTable('commatext_read.tsv');
  for I := Low(CommaTexts) to High(CommaTexts) do
  begin
    L.CommaText := CommaTexts[I];
    WriteLn(Output, Esc(CommaTexts[I]), #9, Fields(L));
  end;
  CloseFile(Output);

  // Text -> lines, and the lines' Text
  OpenTable('text_read.tsv');
  for I := Low(Texts) to High(Texts) do
  begin
    L.Text := Texts[I];
    WriteLn(Output, Esc(Texts[I]), #9, Esc(L.Text), #9, Fields(L));
  end;
  CloseFile(Output);

  // lines -> sorted lines
  OpenTable('sort.tsv');
  for I := Low(SortSets) to High(SortSets) do
  begin
    SplitCase(SortSets[I], L);
    L.Sort;
    WriteLn(Output, Esc(SortSets[I]), #9, Fields(L));
  end;
  CloseFile(Output);

  // sorted lines, key -> Find's result and index
  OpenTable('find.tsv');
  for I := Low(FindSets) to High(FindSets) do
    for J := Low(FindKeys) to High(FindKeys) do
    begin
      SplitCase(FindSets[I], L);
      L.Sorted := True;
      Found := L.Find(FindKeys[J], Index);
      WriteLn(Output, Esc(FindSets[I]), #9, Esc(FindKeys[J]), #9, Ord(Found), #9, Index);
    end;
  CloseFile(Output);

  // lines, name -> Values and IndexOfName, in an unsorted list
  L.Sorted := False;
  OpenTable('values.tsv');
  for I := Low(ValueSets) to High(ValueSets) do
    for J := Low(ValueNames) to High(ValueNames) do
    begin
      SplitCase(ValueSets[I], L);
      WriteLn(Output, Esc(ValueSets[I]), #9, Esc(ValueNames[J]), #9, Esc(L.Values[ValueNames[J]]),
              #9, L.IndexOfName(ValueNames[J]));
    end;
  CloseFile(Output);

  L.Free;
end.
