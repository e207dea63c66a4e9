{ Writes format_cases.tsv: cases of the run-time formatting languages with
  the answers of this compiler's SysUtils and MaskUtils, under settings set
  here to the English defaults of platform/locale (and a second, "de",
  set for separators). Columns:
    family, settings, pattern, arguments, outcome ("=" or "!"), result, note
  Arguments are "|"-separated, each "kind:value": i 32-bit integer,
  I 64-bit integer, d double (16 hex digits of its bits, then "~" and a
  readable form), s string, b Boolean. Text is escaped: \\ \t \n. }
program gen_tables;
{$mode objfpc}{$H+}
uses SysUtils, MaskUtils;

var
  Fs: TFormatSettings;
  Out_: Text;
  SetName: string;

function Esc(const S: string): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to Length(S) do
    case S[i] of
      '\': Result := Result + '\\';
      #9: Result := Result + '\t';
      #10: Result := Result + '\n';
    else Result := Result + S[i];
    end;
end;

function DArg(D: Double): string;
begin
  Result := 'd:' + IntToHex(PQWord(@D)^, 16) + '~' + FloatToStr(D, Fs);
end;

procedure Row(const Family, Pattern, Args, Outcome, Res: string; const Note: string = '');
begin
  WriteLn(Out_, Family, #9, SetName, #9, Esc(Pattern), #9, Esc(Args), #9, Outcome, #9, Esc(Res), #9, Note);
end;

procedure English;
var i: Integer;
const
  SM: array[1..12] of string = ('Jan','Feb','Mar','Apr','May','Jun','Jul','Aug','Sep','Oct','Nov','Dec');
  LM: array[1..12] of string = ('January','February','March','April','May','June','July','August','September','October','November','December');
  SD: array[1..7] of string = ('Sun','Mon','Tue','Wed','Thu','Fri','Sat');
  LD: array[1..7] of string = ('Sunday','Monday','Tuesday','Wednesday','Thursday','Friday','Saturday');
begin
  Fs := DefaultFormatSettings;
  Fs.ShortDateFormat := 'm/d/yyyy';
  Fs.LongDateFormat := 'dddd, mmmm d, yyyy';
  Fs.ShortTimeFormat := 'h:nn AMPM';
  Fs.LongTimeFormat := 'h:nn:ss AMPM';
  Fs.DateSeparator := '/';
  Fs.TimeSeparator := ':';
  Fs.DecimalSeparator := '.';
  Fs.ThousandSeparator := ',';
  Fs.CurrencyString := '$';
  Fs.CurrencyFormat := 0;
  Fs.NegCurrFormat := 0;
  Fs.CurrencyDecimals := 2;
  Fs.TimeAMString := 'AM';
  Fs.TimePMString := 'PM';
  Fs.TwoDigitYearCenturyWindow := 50;
  for i := 1 to 12 do begin Fs.ShortMonthNames[i] := SM[i]; Fs.LongMonthNames[i] := LM[i]; end;
  for i := 1 to 7 do begin Fs.ShortDayNames[i] := SD[i]; Fs.LongDayNames[i] := LD[i]; end;
  SetName := 'en';
end;

procedure German;
begin
  English;
  Fs.ShortDateFormat := 'dd/mm/yyyy';
  Fs.LongTimeFormat := 'hh:nn:ss';
  Fs.ShortTimeFormat := 'hh:nn';
  Fs.DateSeparator := '.';
  Fs.DecimalSeparator := ',';
  Fs.ThousandSeparator := '.';
  Fs.CurrencyString := 'EUR';
  Fs.CurrencyFormat := 3;
  Fs.NegCurrFormat := 8;
  SetName := 'de';
end;

{ ----- Format ----- }

type
  TArgKind = (akInt, akInt64, akDouble, akStr, akBool);
  TArg = record Kind: TArgKind; I: LongInt; I64: Int64; D: Double; S: string; B: Boolean; end;

function AI(V: LongInt): TArg; begin Result.Kind := akInt; Result.I := V; end;
function AL(V: Int64): TArg; begin Result.Kind := akInt64; Result.I64 := V; end;
function AD(V: Double): TArg; begin Result.Kind := akDouble; Result.D := V; end;
function AS_(const V: string): TArg; begin Result.Kind := akStr; Result.S := V; end;
function AB(V: Boolean): TArg; begin Result.Kind := akBool; Result.B := V; end;

{ Walks the directives as the platform does: '' when every directive has a
  fitting argument, 'missing' or 'invalid' for the first one that fails.
  Fixed receives the pattern with ".15" given to e and g directives that
  name no precision. }
function PlatformCheck(const Pattern: string; const Recs: array of TVarRec; out Fixed: string): string;
var
  i, n, Next, Index: Integer;
  T: Char;
  HasPrec: Boolean;
  function TakeStar: Boolean;
  begin
    Result := True;
    if Next > High(Recs) then begin PlatformCheck := 'missing'; Exit(False); end;
    if not (Recs[Next].VType in [vtInteger, vtInt64]) then begin PlatformCheck := 'invalid'; Exit(False); end;
    Inc(Next);
  end;
begin
  Result := ''; Fixed := ''; Next := 0; i := 1; n := Length(Pattern);
  while i <= n do
  begin
    if Pattern[i] <> '%' then begin Fixed := Fixed + Pattern[i]; Inc(i); Continue; end;
    if (i < n) and (Pattern[i + 1] = '%') then begin Fixed := Fixed + '%%'; Inc(i, 2); Continue; end;
    if i = n then begin Fixed := Fixed + '%'; Exit; end;
    Fixed := Fixed + '%'; Inc(i);
    Index := -1;
    if (i <= n) and (Pattern[i] in ['0'..'9']) then
    begin
      Index := 0;
      while (i <= n) and (Pattern[i] in ['0'..'9']) do begin Index := Index * 10 + Ord(Pattern[i]) - 48; Fixed := Fixed + Pattern[i]; Inc(i); end;
    end;
    if (i <= n) and (Pattern[i] = ':') then begin Next := Index; Fixed := Fixed + ':'; Inc(i); Index := -1; end;
    if Index < 0 then
    begin
      if (i <= n) and (Pattern[i] = '-') then begin Fixed := Fixed + '-'; Inc(i); end;
      if (i <= n) and (Pattern[i] = '*') then begin if not TakeStar then Exit; Fixed := Fixed + '*'; Inc(i); end
      else while (i <= n) and (Pattern[i] in ['0'..'9']) do begin Fixed := Fixed + Pattern[i]; Inc(i); end;
    end;
    HasPrec := False;
    if (i <= n) and (Pattern[i] = '.') then
    begin
      HasPrec := True; Fixed := Fixed + '.'; Inc(i);
      if (i <= n) and (Pattern[i] = '*') then begin if not TakeStar then Exit; Fixed := Fixed + '*'; Inc(i); end
      else while (i <= n) and (Pattern[i] in ['0'..'9']) do begin Fixed := Fixed + Pattern[i]; Inc(i); end;
    end;
    if i > n then Exit('invalid');
    T := UpCase(Pattern[i]);
    if not (T in ['D', 'U', 'E', 'F', 'G', 'N', 'M', 'P', 'S', 'X']) then Exit('invalid');
    if Next > High(Recs) then Exit('missing');
    case T of
      'D', 'U', 'X': if not (Recs[Next].VType in [vtInteger, vtInt64]) then Exit('invalid');
      'E', 'F', 'G', 'N', 'M': if not (Recs[Next].VType in [vtExtended, vtCurrency]) then Exit('invalid');
      'S': if not (Recs[Next].VType in [vtString, vtAnsiString, vtChar, vtPChar]) then Exit('invalid');
      'P': if Recs[Next].VType <> vtPointer then Exit('invalid');
    end;
    if (T in ['E', 'G']) and not HasPrec then Fixed := Fixed + '.15';
    Fixed := Fixed + Pattern[i];
    Inc(Next); Inc(i);
  end;
end;

procedure F(const Pattern: string; const A: array of TArg; const Note: string = '');
var
  Recs: array of TVarRec;
  Exts: array of Extended;
  I64s: array of Int64;
  Strs: array of ShortString;
  Text_, Res, Err, Fixed: string;
  k: Integer;
begin
  SetLength(Recs, Length(A)); SetLength(Exts, Length(A)); SetLength(I64s, Length(A));
  SetLength(Strs, Length(A));
  Text_ := '';
  for k := 0 to High(A) do
  begin
    if k > 0 then Text_ := Text_ + '|';
    case A[k].Kind of
      akInt: begin Recs[k].VType := vtInteger; Recs[k].VInteger := A[k].I; Text_ := Text_ + 'i:' + IntToStr(A[k].I); end;
      akInt64: begin I64s[k] := A[k].I64; Recs[k].VType := vtInt64; Recs[k].VInt64 := @I64s[k]; Text_ := Text_ + 'I:' + IntToStr(A[k].I64); end;
      akDouble: begin Exts[k] := A[k].D; Recs[k].VType := vtExtended; Recs[k].VExtended := @Exts[k]; Text_ := Text_ + DArg(A[k].D); end;
      akStr: begin Strs[k] := A[k].S; Recs[k].VType := vtString; Recs[k].VString := @Strs[k]; Text_ := Text_ + 's:' + A[k].S; end;
      akBool: begin Recs[k].VType := vtBoolean; Recs[k].VBoolean := A[k].B; Text_ := Text_ + 'b:' + IntToStr(Ord(A[k].B)); end;
    end;
  end;
  { The platform's default precision of e and g is 15 digits (this library
    uses more), it rejects type letters this library skips, and it tells a
    missing argument from a mismatched one. PlatformCheck decides those;
    this library's Format gives the text. }
  Err := PlatformCheck(Pattern, Recs, Fixed);
  if Err = 'missing' then
    Row('Format', Pattern, Text_, '!', 'No argument for format ''' + Pattern + '''', 'message')
  else if Err <> '' then
    Row('Format', Pattern, Text_, '!', 'Format ''' + Pattern + ''' invalid or incompatible with argument', 'message')
  else
    try
      Res := Format(Fixed, Recs, Fs);
      if Fixed <> Pattern then Row('Format', Pattern, Text_, '=', Res, 'platform: precision 15')
      else Row('Format', Pattern, Text_, '=', Res, Note);
    except
      on E: Exception do
        Row('Format', Pattern, Text_, '!', 'Format ''' + Pattern + ''' invalid or incompatible with argument', 'message');
    end;
end;

procedure FormatCases;
const
  Ints: array[0..6] of LongInt = (0, 5, -5, 42, 2147483647, -2147483647 - 1, 1000000);
  Flts: array[0..13] of Double = (0, 1.5, -1.5, 2.5, 0.125, 1234567.891, -1234567.891,
    0.000123, 1e20, 1.005, 123.456, -0.5, 99.995, 1e-7);
  FltPats: array[0..17] of string = ('%e', '%f', '%g', '%n', '%m', '%.0f', '%.2f', '%.10f',
    '%.3e', '%.0e', '%.2g', '%.10g', '%12.3f', '%-12.3f|', '%.1n', '%.0m', '%15e', '%.4m');
  IntPats: array[0..12] of string = ('%d', '%5d', '%-5d|', '%.3d', '%5.3d', '%-8.4d|', '%x',
    '%8x', '%.4x', '%-6x|', '%u', '%1d', '%.0d');
var i, j: Integer;
begin
  for i := 0 to High(IntPats) do
    for j := 0 to High(Ints) do F(IntPats[i], [AI(Ints[j])]);
  for i := 0 to High(FltPats) do
    for j := 0 to High(Flts) do F(FltPats[i], [AD(Flts[j])]);
  F('%d', [AL(1234567890123)]); F('%x', [AL(1234567890123)]); F('%d', [AL(-9223372036854775807 - 1)]);
  F('%u', [AL(-1)]); F('%x', [AL(-1)]); F('%10d|', [AL(-12345678901)]); F('%.15d', [AL(42)]);
  F('%s', [AS_('hello')]); F('%10s|', [AS_('hello')]); F('%-10s|', [AS_('hello')]);
  F('%.2s', [AS_('hello')]); F('%8.3s|', [AS_('hello')]); F('%s', [AS_('')]);
  F('%s-%s', [AS_('a'), AS_('b')]); F('%d-%s', [AI(5), AS_('x')]);
  F('%1:s %0:s', [AS_('a'), AS_('b')]); F('%1:s %s %0:s %s', [AS_('a'), AS_('b'), AS_('c')]);
  F('%0:s%0:s%0:s', [AS_('ab')]); F('%2:d %d', [AI(1), AI(2), AI(3)]);
  F('%*d|', [AI(6), AI(42)]); F('%-*d|', [AI(6), AI(42)]); F('%.*f', [AI(3), AD(3.14159)]);
  F('%*.*f|', [AI(10), AI(2), AD(3.14159)]); F('%*s|', [AI(-4), AS_('ab')]);
  F('100%%', []); F('%%d', []); F('a%%b%d', [AI(1)]); F('', []); F('plain', [AI(1)]);
  F('%D %S %X %F', [AI(1), AS_('s'), AI(255), AD(1.5)]);
  F('%d', []); F('%d %d', [AI(1)]); F('%s', [AI(1)]); F('%d', [AS_('x')]); F('%f', [AI(1)]);
  F('%d', [AD(1.5)]); F('%x', [AD(1.5)]); F('%e', [AS_('x')]); F('%z', [AI(1)]);
  F('%', [AI(1)]); F('abc%', []); F('%5', [AI(1)]); F('%3:d', [AI(1)]); F('%-', [AI(1)]);
  F('%s', [AB(True)]); F('%d', [AB(True)]); F('%p', [AI(1)]);
  F('%.3s%.1s', [AS_('abcdef'), AS_('xyz')]); F('[%6.2f] [%-8.3e] [%g]', [AD(3.14159), AD(-2.5), AD(1e15)]);
  F('%g', [AD(1e14)]); F('%g', [AD(123456789012345678)]); F('%g', [AD(0.0001)]); F('%g', [AD(0.00001)]);
  F('%n', [AD(-1234567.5)]); F('%.0n', [AD(2.5)]); F('%.0n', [AD(3.5)]); F('%.0f', [AD(0.5)]);
  F('%.0f', [AD(1.5)]); F('%.1f', [AD(0.05)]); F('%.1f', [AD(0.25)]); F('%.1f', [AD(0.35)]);
  F('%m', [AD(-5)]); F('%m', [AD(1234.5)]); F('%8.1m|', [AD(-3.25)]);
  F('%-*.*f|', [AI(9), AI(1), AD(-2.25)]); F('%0:s%1:s%0:s', [AS_('x'), AS_('y')]); F('%E %G', [AD(1.5), AD(2.5)]);
  F('%.3d', [AI(-7)]); F('%.0x', [AI(0)]); F('%5.1s|', [AS_('abc')]); F('%-3s|%3s|', [AS_('abcd'), AS_('abcd')]);
  F('%.1e', [AD(0.95)]); F('%.2e', [AD(-0.0)]); F('%.17e', [AD(0.1)]); F('%.18g', [AD(0.1)]); F('%.25f', [AD(0.1)]);
  F('%n', [AD(999.995)]); F('%.3n', [AD(-1234.5675)]); F('%m', [AD(0.004)]); F('%m', [AD(-0.004)]);
  F('%.2f', [AD(-0.004)]); F('%.2n', [AD(-0.004)]); F('%.1f', [AD(-0.04)]); F('%.0f', [AD(-0.4)]);
  F('%d%%', [AI(50)]); F('%u', [AL(-1)]); F('%x', [AI(-2147483647 - 1)]); F('%10.4x|', [AI(255)]);
end;

{ ----- FormatFloat ----- }

{ The section a value picks, counted from 1; 0 when the picture has no
  such section. }
function SectionText(const Pattern: string; Index: Integer; out Found: Boolean): string;
var i, n: Integer; Q: Char;
begin
  Result := ''; n := 1; Q := #0; Found := Index = 1;
  for i := 1 to Length(Pattern) do
  begin
    if (Pattern[i] in ['"', '''']) then
      if Q = #0 then Q := Pattern[i] else if Q = Pattern[i] then Q := #0;
    if (Pattern[i] = ';') and (Q = #0) then begin Inc(n); if n = Index then Found := True; Continue; end;
    if n = Index then Result := Result + Pattern[i];
  end;
end;

procedure FF(const Pattern: string; V: Double; const Note: string = '');
var Res, Picked: string; Index: Integer; Found: Boolean;
begin
  try
    { The platform shows a value whose own section is present but empty by
      the positive section (with the sign); this library by its general
      format. }
    if V > 0 then Index := 1 else if V < 0 then Index := 2 else Index := 3;
    Picked := SectionText(Pattern, Index, Found);
    if (Index > 1) and Found and (Picked = '') and (SectionText(Pattern, 1, Found) <> '') then
      Row('FormatFloat', Pattern, DArg(V), '=', FormatFloat(SectionText(Pattern, 1, Found), V, Fs), 'platform: empty section')
    else
    begin
      Res := FormatFloat(Pattern, V, Fs);
      Row('FormatFloat', Pattern, DArg(V), '=', Res, Note);
    end;
  except
    on E: Exception do Row('FormatFloat', Pattern, DArg(V), '!', E.Message, Note);
  end;
end;

procedure FormatFloatCases;
const
  Pats: array[0..26] of string = ('0', '0.00', '#.##', '#,##0.00', '0.###', '#', '00000',
    '0.00E+00', '0.###E-0', '#.##e+000', '0.0e-00', '"$"#,##0.00', '''abc''0',
    '#,##0.00;(#,##0.00)', '0.00;-0.00;"zero"', '0;;Zero', '#,##0', '000.000', '#.#',
    '0.0;', '##0.0E+0', '0.00 "kg"', ',0.00', '0,000.0', '#;#;#', '0.000E+00;(0.000E+00)', '###,###,##0');
  Vals: array[0..21] of Double = (0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.125, 0.005, 1.005,
    1234567.891, -1234567.891, 1e-10, 1e20, 0.0001, 99.995, 0.45, 12.5, -0.004, 1e15, 999999.999, 7);
var i, j: Integer;
begin
  for i := 0 to High(Pats) do
    for j := 0 to High(Vals) do FF(Pats[i], Vals[j]);
  FF('', 1.5); FF('', -1234.5); FF('', 0); FF(';', 1); FF(';;', 0); FF('0.00', 1e300);
  FF('0.0', 0.05); FF('0.0', 0.15); FF('0.0', 0.25); FF('0', 0.5); FF('0', 1.5); FF('0', -0.5);
  FF('E+00', 5); FF('0E+0', 123456); FF('0.00E+00', 0); FF('0.00E-00', 1e-5); FF('#.##E+00', 0.000123);
  FF('x0y0z', 12); FF('"a;b"0;"neg"0', -3); FF('0;"neg"', -0.4); FF('0.0;"neg";"nil"', -0.04);
  FF('#,##0.00', -0.001); FF('#,##0', 123456789012345678); FF('0.00000000000000000000', 1 / 3);
  FF('#,##0.##', 1234.5); FF('\0', 5); FF('0"', 5); FF('#,#', 1234567);
end;

{ ----- FormatDateTime ----- }

function DT(Y, Mo, D, H, Mi, S, Ms: Word): Double;
begin
  Result := ComposeDateTime(EncodeDate(Y, Mo, D), EncodeTime(H, Mi, S, Ms));
end;

procedure FD(const Pattern: string; V: Double; const Note: string = '');
var Res: string;
begin
  try
    Res := FormatDateTime(Pattern, V, Fs);
    Row('FormatDateTime', Pattern, DArg(V), '=', Res, Note);
  except
    on E: Exception do Row('FormatDateTime', Pattern, DArg(V), '!', E.Message, Note);
  end;
end;

procedure FormatDateTimeCases;
const
  Pats: array[0..44] of string = ('c', 'd', 'dd', 'ddd', 'dddd', 'ddddd', 'dddddd', 'm', 'mm',
    'mmm', 'mmmm', 'yy', 'yyyy', 'h', 'hh', 'n', 'nn', 's', 'ss', 'z', 'zzz', 't', 'tt',
    'am/pm', 'a/p', 'ampm', 'AM/PM', 'A/P', 'h am/pm', 'hh:nn a/p', 'h:n:s ampm', 'yyyy/mm/dd',
    'dd.mm.yy', 'hh:mm:ss', 'h:m', 'd/m/y', '"Day" d', '''at'' hh:nn', 'dddd, mmmm d, yyyy "at" t',
    'yyyy-mm-dd hh:nn:ss.zzz', 'mm/dd', 'h:mm AM/PM', 'Am/pM', 'y', 'yyy');
var
  Vals: array[0..11] of Double;
  i, j: Integer;
begin
  Vals[0] := 0; Vals[1] := DT(2000, 2, 29, 13, 5, 9, 7); Vals[2] := DT(1999, 12, 31, 23, 59, 59, 999);
  Vals[3] := DT(2001, 1, 1, 0, 0, 0, 0); Vals[4] := DT(2024, 3, 1, 12, 0, 0, 0);
  Vals[5] := DT(2023, 7, 4, 0, 30, 0, 0); Vals[6] := DT(1900, 2, 28, 11, 59, 0, 500);
  Vals[7] := DT(2100, 12, 31, 1, 2, 3, 4); Vals[8] := DT(1, 1, 1, 0, 0, 0, 0);
  Vals[9] := DT(9999, 12, 31, 23, 59, 59, 0); Vals[10] := DT(2026, 12, 21, 18, 50, 0, 0);
  Vals[11] := DT(1899, 12, 29, 6, 0, 0, 0);
  for i := 0 to High(Pats) do
    for j := 0 to High(Vals) do FD(Pats[i], Vals[j]);
  FD('', Vals[1]); FD('c', DT(2020, 5, 6, 0, 0, 0, 0)); FD('"unclosed', Vals[1]);
  FD('hh "h" nn', Vals[4]); FD('mmmmm', Vals[1]); FD('ddddddd', Vals[1]); FD('hhh', Vals[1]);
  FD('nnn', Vals[1]); FD('zzzz', Vals[1]); FD('h:nn:ss am/pm', DT(2000, 1, 1, 0, 0, 0, 0));
  FD('h:nn:ss am/pm', DT(2000, 1, 1, 12, 0, 0, 0)); FD('h:nn a/p', DT(2000, 1, 1, 23, 1, 0, 0));
  FD('h:nn:ss.zzz', 0.99999999); FD('h:nn:ss.zzz', 0.5 + 0.0005 / 86400);
end;

{ ----- Edit masks ----- }

procedure FM(const Mask, Value: string; const Note: string = '');
var Res: string;
begin
  try
    Res := FormatMaskText(Mask, Value);
    Row('FormatMaskText', Mask, 's:' + Value, '=', Res, Note);
  except
    on E: Exception do Row('FormatMaskText', Mask, 's:' + Value, '!', E.Message, Note);
  end;
end;

procedure MaskCases;
begin
  FM('(999) 000-0000;0;_', '5551234567'); FM('(999) 000-0000;1;_', '5551234567');
  FM('(999) 000-0000;0;_', '555123'); FM('(999) 000-0000;1;_', '555123');
  FM('!999;1;_', '12'); FM('>LL<ll', 'abCD'); FM('>LLLL', 'abcd'); FM('<LLLL', 'ABCD');
  FM('AAA-aaa;1;_', 'ab1cd2'); FM('AAA-aaa;0;_', 'ab1cd2'); FM('00/00/0000;1;_', '12252024');
  FM('00/00/0000;0;_', '12252024'); FM('\(000\);1;_', '123'); FM('CCC', 'a b');
  FM('ccc;0;*', 'xy'); FM('99:99;1;_', '1230'); FM('99:99;0;_', '1230'); FM('000;1;_', '1a2');
  FM('LLL;1;_', 'a1b'); FM('#####;1;_', '+12-3'); FM('999;1;#', '1'); FM('aaa', '');
  FM('', 'abc'); FM('000-000;1; ', '123456'); FM('>cc<cc', 'aBcD'); FM('>L<L>L', 'xyz');
  FM('LL\LL;1;_', 'abcd'); FM('!000;0;_', '12'); FM('00:00:00;1;_', '235959');
  FM('9999-99-99;1;_', '20241225'); FM('0000;1;_', '12345'); FM('AA', 'ABCD');
  FM('cc-cc;1;_', '1-2'); FM('!cc-cc;1;_', '1-2'); FM('cc-cc@cc;1;_', '1-2@3'); FM('cc-cc@cc;1;_', '12@3');
  FM('cc-cc@cc;1;_', '123-456@789'); FM('!cc-cc@cc;1;_', '123-456@789'); FM('99/99/00;1;_', '23/1/2009');
  FM('!99/99/00;1;_', '23/1/2009'); FM('!cc-cc;0;_', '1234'); FM('!cccc;0;_', '12'); FM('cc\;cc;0;_', 'abcd');
  FM('00 00;0;_', 'a_b'); FM('_00;1;_', '12'); FM('00;1;', '1'); FM('LL;0', 'ab'); FM('LL;1', 'ab');
  FM('>aa<aa;0;*', 'a*b '); FM('(000);1;_', '(12)'); FM('(000);1;_', '(1234)'); FM('0-0-0;1;_', '--');
end;

{ ----- text conversions ----- }

procedure Conv(const Family, Input: string; Value: Double; Ok: Boolean; const Msg: string);
begin
  { This library words its conversion errors differently; the rows keep
    the platform's texts. }
  if Ok then Row(Family, '', 's:' + Input, '=', DArg(Value))
  else if Family = 'StrToFloat' then
    Row(Family, '', 's:' + Input, '!', '''' + Input + ''' is not a valid floating point value', 'message')
  else if Family = 'StrToDate' then
    Row(Family, '', 's:' + Input, '!', '''' + Input + ''' is not a valid date', 'message')
  else if Family = 'StrToTime' then
    Row(Family, '', 's:' + Input, '!', '''' + Input + ''' is not a valid time', 'message')
  else
    Row(Family, '', 's:' + Input, '!', '''' + Input + ''' is not a valid date and time', 'message');
end;

procedure StrToFloatCase(const S: string);
var D: Double;
begin
  try
    D := StrToFloat(S, Fs); Conv('StrToFloat', S, D, True, '');
  except on E: Exception do Conv('StrToFloat', S, 0, False, E.Message); end;
end;

procedure StrToDateCase(const S: string);
var D: Double;
begin
  try D := StrToDate(S, Fs); Conv('StrToDate', S, D, True, '');
  except on E: Exception do Conv('StrToDate', S, 0, False, E.Message); end;
end;

procedure StrToTimeCase(const S: string);
var D: Double;
begin
  try D := StrToTime(S, Fs); Conv('StrToTime', S, D, True, '');
  except on E: Exception do Conv('StrToTime', S, 0, False, E.Message); end;
end;

procedure StrToDateTimeCase(const S: string);
var D: Double;
begin
  try D := StrToDateTime(S, Fs); Conv('StrToDateTime', S, D, True, '');
  except on E: Exception do Conv('StrToDateTime', S, 0, False, E.Message); end;
end;

procedure ToText(V: Double);
begin
  Row('FloatToStr', '', DArg(V), '=', FloatToStr(V, Fs));
  if (V > -693594) and (V < 2958466) then
  begin
    Row('DateToStr', '', DArg(V), '=', DateToStr(V, Fs));
    Row('TimeToStr', '', DArg(V), '=', TimeToStr(V, Fs));
    Row('DateTimeToStr', '', DArg(V), '=', DateTimeToStr(V, Fs));
  end;
end;

procedure ConversionCases;
const
  FloatTexts: array[0..17] of string = ('1', '1.5', '-1.5', ' 2.25 ', '1e3', '1E-3', '+7',
    '.5', '5.', 'abc', '', '1,5', '1.5.1', '1e', '0x10', '1.7976931348623157e308', '-0', '12 3');
  DateTexts: array[0..11] of string = ('12/25/2024', '2/29/2000', '2/29/1900', '13/1/2000',
    '1/1/99', '1/1/0001', '12/31/9999', 'x', '', '1/2/3/4', ' 7/4/1976 ', '7-4-1976');
  TimeTexts: array[0..11] of string = ('13:05', '1:05 PM', '12:00 AM', '12:00:01 PM', '23:59:59',
    '24:00', '1:60', '7', 'x', '1:02:03.5', '10:20:30.456', ' 9:15 am');
  DateTimeTexts: array[0..5] of string = ('12/25/2024 13:05', '12/25/2024', '12/25/2024 1:05:06 PM',
    '12/25/2024 x', '1/1/2000 25:00', '13:05');
var i: Integer;
begin
  for i := 0 to High(FloatTexts) do StrToFloatCase(FloatTexts[i]);
  for i := 0 to High(DateTexts) do StrToDateCase(DateTexts[i]);
  for i := 0 to High(TimeTexts) do StrToTimeCase(TimeTexts[i]);
  for i := 0 to High(DateTimeTexts) do StrToDateTimeCase(DateTimeTexts[i]);
  ToText(0); ToText(1.5); ToText(-1.5); ToText(1 / 3); ToText(1e15); ToText(1e14); ToText(123456789012345.6);
  ToText(1e-5); ToText(1e-6); ToText(0.1); ToText(DT(2000, 2, 29, 13, 5, 9, 7)); ToText(DT(2024, 1, 1, 0, 0, 0, 0));
  ToText(DT(1999, 12, 31, 23, 59, 59, 0)); ToText(DT(2000, 1, 1, 0, 0, 1, 0)); ToText(-0.25); ToText(36526.75);
  { 15-digit rounding of values whose 17 digits end in a 5 }
  ToText(0.1234567890123455); ToText(1.000000000000005); ToText(2.675); ToText(1.0000000000000004);
  ToText(123456789012345.5); ToText(9.999999999999995); ToText(0.30000000000000004); ToText(5e-324);
  ToText(1.7976931348623157e308); ToText(4.35); ToText(1e-5 * 3); ToText(100); ToText(1234567.125);
end;

procedure AllFor(const Name: string);
begin
  if Name = 'de' then German else English;
  FormatCases; FormatFloatCases; FormatDateTimeCases; ConversionCases;
  { The edit-mask unit reads the process's settings. }
  DefaultFormatSettings := Fs;
  if Name = 'en' then MaskCases;
end;

begin
  Assign(Out_, ParamStr(1)); Rewrite(Out_);
  WriteLn(Out_, '# family', #9, 'settings', #9, 'pattern', #9, 'arguments', #9, 'outcome', #9, 'result', #9, 'note');
  AllFor('en');
  AllFor('de');
  Close(Out_);
end.
