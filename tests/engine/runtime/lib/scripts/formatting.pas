{ The formatting group: Format over script arrays, numeric and date-time
  pictures, edit masks; result kinds and the platform's messages. }
var
  v: Variant;
  i: Integer;
  s: String;
begin
  ShowMessage(Format('%d-%s', [5, 'x']));                       // expect: 5-x
  ShowMessage(VarType(Format('', [0])));                        // expect: 256
  ShowMessage(Format('[%5d] [%-5d] [%.3d] [%x] [%.4X] [%u]', [42, 42, 7, 255, 255, -1]));
  // expect: [   42] [42   ] [007] [FF] [00FF] [4294967295]
  ShowMessage(Format('%e|%.3e|%f|%.1f|%g|%n|%m', [1234.5, 1234.5, 2.5, 0.25, 1E20, 1234567.891, -5.0]));
  // expect: 1.23450000000000E+003|1.23E+003|2.50|0.3|1E20|1,234,567.89|($5.00)
  ShowMessage(Format('%1:s %0:s %s', ['a', 'b']));              // expect: b a b
  ShowMessage(Format('%*d|%-*s|%.*f', [5, 1, 4, 'ab', 1, 3.14159]));  // expect:     1|ab  |3.1
  ShowMessage(Format('100%% %s', ['sure']));                    // expect: 100% sure
  ShowMessage(Format('%.2s', ['abcdef']));                      // expect: ab
  ShowMessage(Format('%d', [StrToInt64('1234567890123')]));     // expect: 1234567890123
  v := 7;
  i := 8;
  s := 'nine';
  ShowMessage(Format('%d %d %s %g', [v, i, s, 3.5 * 2]));       // expect: 7 8 nine 7
  { Byte, Word and currency elements convert as the table says. }
  ShowMessage(Format('%d %d', [Ord('A'), DayOfWeek(0)]));       // expect: 65 7
  { A text longer than 255 characters is formatted as its first 255. }
  s := '';
  for i := 1 to 300 do s := s + 'z';
  ShowMessage(Length(Format('%s', [s])));                       // expect: 255
  try Format('%s', [True]) except ShowMessage(ExceptionMessage) end;
  // expect: Format '%s' invalid or incompatible with argument

  try Format('%d %d', [1]) except ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;
  // expect: EConvertError: No argument for format '%d %d'
  try Format('%d', ['x']) except ShowMessage(ExceptionMessage) end;
  // expect: Format '%d' invalid or incompatible with argument
  try Format('%f', [1]) except ShowMessage(ExceptionMessage) end;
  // expect: Format '%f' invalid or incompatible with argument
  try Format('%s', [Null]) except ShowMessage(ExceptionMessage) end;
  // expect: Format '%s' invalid or incompatible with argument
  try Format('%z', [1]) except ShowMessage(ExceptionMessage) end;
  // expect: Format '%z' invalid or incompatible with argument
  try Format('%3:d', [1]) except ShowMessage(ExceptionMessage) end;
  // expect: No argument for format '%3:d'

  ShowMessage(FormatFloat('#,##0.00', 1234567.891));            // expect: 1,234,567.89
  ShowMessage(FormatFloat('0.00;(0.00);"zero"', -2.5));         // expect: (2.50)
  ShowMessage(FormatFloat('0.00;(0.00);"zero"', 0));            // expect: zero
  ShowMessage(FormatFloat('0.###E+00', 123456));                // expect: 1.235E+05
  ShowMessage(FormatFloat('#', 2.5));                           // expect: 3
  ShowMessage(FormatFloat('0.00', 1.005));                      // expect: 1.00
  ShowMessage(FormatFloat('', 1.5));                            // expect: 1.5
  v := '12';                                                    { text converts to the real read }
  ShowMessage(FormatFloat('"$"0', v));                          // expect: $12
  ShowMessage(VarType(FormatFloat('0', 1)));                    // expect: 256

  v := EncodeDate(2000, 2, 29) + EncodeTime(13, 5, 9, 7);
  ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', v));    // expect: 2000-02-29 13:05:09.007
  ShowMessage(FormatDateTime('dddd d mmmm yy, h:n am/pm', v));  // expect: Tuesday 29 February 00, 1:5 pm
  ShowMessage(FormatDateTime('ddd mmm a/p "at" t', v));         // expect: Tue Feb p at 1:05 PM
  ShowMessage(FormatDateTime('c', v));                          // expect: 2/29/2000 1:05:09 PM
  ShowMessage(FormatDateTime('ddddd|dddddd|tt', v));            // expect: 2/29/2000|Tuesday, February 29, 2000|1:05:09 PM
  ShowMessage(FormatDateTime('hh:mm', v));                      // expect: 13:05
  ShowMessage(FormatDateTime('d/m/yyyy', EncodeDate(1999, 12, 31)));  // expect: 31/12/1999
  ShowMessage(VarType(FormatDateTime('c', 0)));                 // expect: 256
  try FormatDateTime('c', 1E10) except ShowMessage(ExceptionMessage) end;
  // expect: 10000000000 is not a valid date/time value.

  ShowMessage(FormatMaskText('(999) 000-0000;0;_', '5551234567'));  // expect: (555) 123-4567
  ShowMessage(FormatMaskText('00/00/0000;0;_', '12252024'));        // expect: 12/25/2024
  ShowMessage('[' + FormatMaskText('!999;1;_', '12') + ']');         // expect: [ 12]
  ShowMessage('[' + FormatMaskText('000-000;1;_', '12-4') + ']');    // expect: [12 -4  ]
  ShowMessage(VarType(FormatMaskText('', '')));                      // expect: 256
end.
