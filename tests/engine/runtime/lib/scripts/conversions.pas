{ Floats and dates to text and back in the locale's settings (the
  built-in English ones here), ValidFloat and ValidDate. }
var
  d: Variant;
begin
  ShowMessage(FloatToStr(1 / 3));                  // expect: 0.333333333333333
  ShowMessage(FloatToStr(1E15));                   // expect: 1E15
  ShowMessage(FloatToStr(-0.00001));               // expect: -0.00001
  ShowMessage(VarType(FloatToStr(1)));             // expect: 256
  d := EncodeDate(2000, 2, 29) + EncodeTime(13, 5, 9, 7);
  ShowMessage(DateToStr(d));                       // expect: 2/29/2000
  ShowMessage(TimeToStr(d));                       // expect: 1:05:09 PM
  ShowMessage(DateTimeToStr(d));                   // expect: 2/29/2000 1:05:09 PM
  ShowMessage(DateTimeToStr(EncodeDate(2024, 1, 1)));  // expect: 1/1/2024
  ShowMessage(DateTimeToStr(0.75));                // expect: 12/30/1899 6:00:00 PM
  ShowMessage(VarType(DateToStr(0)) + VarType(TimeToStr(0)) + VarType(DateTimeToStr(0)));  // expect: 768

  ShowMessage(StrToFloat(' 2.25 ') * 2);           // expect: 4.5
  ShowMessage(VarType(StrToFloat('1e3')));         // expect: 5
  ShowMessage(StrToDate('12/25/2024') - EncodeDate(2024, 12, 24));  // expect: 1
  ShowMessage(VarType(StrToDate('12/25/2024')));   // expect: 7
  ShowMessage(FormatDateTime('hh:nn:ss', StrToTime('1:05 PM')));  // expect: 13:05:00
  ShowMessage(VarType(StrToTime('13:05')));        // expect: 7
  ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn', StrToDateTime('12/25/2024 1:05 PM')));
  // expect: 2024-12-25 13:05
  ShowMessage(VarType(StrToDateTime('12/25/2024')));  // expect: 7

  try StrToFloat('1,5') except ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;
  // expect: EConvertError: '1,5' is not a valid floating point value
  try StrToFloat('') except ShowMessage(ExceptionMessage) end;
  // expect: '' is not a valid floating point value
  try StrToDate('2/29/2023') except ShowMessage(ExceptionMessage) end;
  // expect: '2/29/2023' is not a valid date
  try StrToTime('24:00') except ShowMessage(ExceptionMessage) end;
  // expect: '24:00' is not a valid time
  try StrToDateTime('12/25/2024 x') except ShowMessage(ExceptionMessage) end;
  // expect: '12/25/2024 x' is not a valid date and time

  ShowMessage(ValidFloat('1.5'));                  // expect: True
  ShowMessage(ValidFloat('1.5x'));                 // expect: False
  ShowMessage(ValidFloat(''));                     // expect: False
  ShowMessage(VarType(ValidFloat('1')));           // expect: 11
  ShowMessage(ValidDate('2/29/2000'));             // expect: True
  ShowMessage(ValidDate('2/29/1900'));             // expect: False
  d := EncodeDate(2000, 1, 1);                     { a date value is tested as DateToStr writes it }
  ShowMessage(ValidDate(d));                       // expect: True
  ShowMessage(ValidDate('x'));                     // expect: False
end.
