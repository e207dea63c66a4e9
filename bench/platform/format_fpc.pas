{ The native peer of format_bench.cpp: the same Format, FormatFloat and
  FormatDateTime calls with fpc's SysUtils (fpc -O2), timed over half a
  second each; prints "NAME CALLS_PER_SECOND". }
program format_fpc;

{$mode objfpc}{$H+}

uses
  SysUtils, DateUtils;

const
  Pictures: array[0..7] of string = ('0', '0.00', '#,##0.00', '#.###', '0.00E+00',
    '#,##0.00;(#,##0.00);"zero"', '000000', '"$"#,##0');
  Values: array[0..7] of Double = (1234.5678, -0.125, 1e7 / 3, 0.5, 987654.321, -42.0, 17, 2.5);
  DatePictures: array[0..7] of string = ('c', 'yyyy-mm-dd', 'dd/mm/yy hh:nn:ss',
    'dddd, mmmm d, yyyy', 'h:nn am/pm', 'hh:nn:ss.zzz', 'ddddd t', 'mmm d');
  Dates: array[0..7] of Double = (36585.5452431, 45651.25, 1.5, 44000.999, 73415.04309, 30000.75, 45000.0, 12345.6789);

var
  Sink: Integer;

procedure FormatRound;
var s: string; e1, e2, e3, e4, e5: Extended;
begin
  e1 := 3.14159; e2 := 1234.5678; e3 := 0.000123; e4 := 1234567.891; e5 := -99.5;
  s := Format('%d', [12345]); Inc(Sink, Length(s));
  s := Format('%s-%s', ['alpha', 'beta']); Inc(Sink, Length(s));
  s := Format('[%8d] [%-8d] [%.5d]', [42, -42, 7]); Inc(Sink, Length(s));
  s := Format('%x %.8X', [48879, 255]); Inc(Sink, Length(s));
  s := Format('%.2f', [e1]); Inc(Sink, Length(s));
  s := Format('%.15e', [e2]); Inc(Sink, Length(s));
  s := Format('%.15g', [e3]); Inc(Sink, Length(s));
  s := Format('%n %m', [e4, e5]); Inc(Sink, Length(s));
end;

procedure FloatRound;
var i: Integer; s: string;
begin
  for i := 0 to 7 do begin s := FormatFloat(Pictures[i], Values[i]); Inc(Sink, Length(s)); end;
end;

procedure DateRound;
var i: Integer; s: string;
begin
  for i := 0 to 7 do begin s := FormatDateTime(DatePictures[i], Dates[i]); Inc(Sink, Length(s)); end;
end;

type TRound = procedure;

procedure Measure(const Name: string; Round: TRound);
var start: TDateTime; rounds: Int64; seconds: Double; i: Integer;
begin
  rounds := 0;
  start := Now;
  repeat
    for i := 1 to 1000 do Round;
    Inc(rounds, 1000);
    seconds := MilliSecondsBetween(Now, start) / 1000;
  until seconds >= 0.5;
  WriteLn(Name, ' ', (rounds * 8 / seconds):0:0);
end;

begin
  Sink := 0;
  Measure('Format', @FormatRound);
  Measure('FormatFloat', @FloatRound);
  Measure('FormatDateTime', @DateRound);
  if Sink = 0 then WriteLn('nothing formatted');
end.
