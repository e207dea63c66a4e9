{ The date group: encoding, decoding with Word write-back, the clock,
  weekdays, leap years, month lengths, and their errors. }
var
  d: TDateTime;
  y, m, dd, h, n, s, ms: Variant;
  w: Word;
begin
  ShowMessage(EncodeDate(2000, 2, 29));            // expect: 2/29/2000
  d := EncodeDate(2000, 2, 29);                    { a TDateTime variable holds a float }
  ShowMessage(d);                                  // expect: 36585
  ShowMessage(VarType(EncodeDate(1899, 12, 30)));  // expect: 7
  d := EncodeDate(1899, 12, 30);
  ShowMessage(d);                                  // expect: 0
  d := EncodeDate(1, 1, 1);
  ShowMessage(d);                                  // expect: -693593
  d := EncodeDate(9999, 12, 31);
  ShowMessage(d);                                  // expect: 2958465
  d := EncodeTime(12, 0, 0, 0);
  ShowMessage(d);                                  // expect: 0.5
  ShowMessage(EncodeTime(12, 0, 0, 0));            // expect: 12:00:00 PM
  ShowMessage(VarType(EncodeTime(6, 30, 0, 0)));   // expect: 7
  ShowMessage(FormatDateTime('hh:nn:ss.zzz', EncodeTime(23, 59, 59, 999)));  // expect: 23:59:59.999

  DecodeDate(EncodeDate(2024, 12, 31) + EncodeTime(18, 50, 1, 2), y, m, dd);
  ShowMessage(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd));  // expect: 2024-12-31
  ShowMessage(VarType(y));                         // expect: 18
  ShowMessage(VarType(dd) = varWord);              // expect: True
  DecodeTime(EncodeDate(2024, 12, 31) + EncodeTime(18, 50, 1, 2), h, n, s, ms);
  ShowMessage(IntToStr(h) + ':' + IntToStr(n) + ':' + IntToStr(s) + '.' + IntToStr(ms));  // expect: 18:50:1.2
  ShowMessage(VarType(ms));                        // expect: 18
  DecodeDate(-1.25, y, m, dd);                     { before day 0 the time still counts forwards }
  ShowMessage(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd));  // expect: 1899-12-29
  DecodeTime(-1.25, h, n, s, ms);
  ShowMessage(h);                                  // expect: 6
  DecodeDate(EncodeDate(2023, 3, 15), w, w, w);    { a Word variable takes what it is given }
  ShowMessage(w);                                  // expect: 15

  ShowMessage(VarType(Now));                       // expect: 7
  ShowMessage(VarType(Date));                      // expect: 7
  ShowMessage(VarType(Time));                      // expect: 7
  ShowMessage(Now >= EncodeDate(2024, 1, 1));      // expect: True
  ShowMessage(Date = Int(Now));                    // expect: True
  ShowMessage((Time >= 0) and (Time < 1));         // expect: True

  ShowMessage(DayOfWeek(EncodeDate(2024, 12, 22)));  // expect: 1
  ShowMessage(DayOfWeek(EncodeDate(2024, 12, 28)));  // expect: 7
  ShowMessage(VarType(DayOfWeek(0)));              // expect: 18
  ShowMessage(IsLeapYear(2000));                   // expect: True
  ShowMessage(IsLeapYear(1900));                   // expect: False
  ShowMessage(IsLeapYear(2024));                   // expect: True
  ShowMessage(IsLeapYear(65536 + 2023));           // expect: False
  ShowMessage(IsLeapYear(65536 + 2024));           // expect: True
  ShowMessage(VarType(IsLeapYear(1)));             // expect: 11
  ShowMessage(DaysInMonth(2000, 2));               // expect: 29
  ShowMessage(DaysInMonth(1900, 2));               // expect: 28
  ShowMessage(DaysInMonth(2023, 4));               // expect: 30
  ShowMessage(DaysInMonth(2023, 12));              // expect: 31
  ShowMessage(DaysInMonth(2023, 0));               // expect: 0
  ShowMessage(DaysInMonth(2023, 13));              // expect: 0
  ShowMessage(VarType(DaysInMonth(2023, 1)));      // expect: 3

  try EncodeDate(2023, 2, 29) except ShowMessage(ExceptionClassName + ': ' + ExceptionMessage) end;
  // expect: EConvertError: Invalid argument to date encode
  try EncodeDate(0, 1, 1) except ShowMessage(ExceptionMessage) end;      // expect: Invalid argument to date encode
  try EncodeDate(10000, 1, 1) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to date encode
  try EncodeDate(2023, 13, 1) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to date encode
  try EncodeTime(24, 0, 0, 0) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to time encode
  try EncodeTime(0, 60, 0, 0) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to time encode
  try EncodeTime(0, 0, 60, 0) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to time encode
  try EncodeTime(0, 0, 0, 1000) except ShowMessage(ExceptionMessage) end;  // expect: Invalid argument to time encode
  y := 'x';
  try EncodeDate(y, 1, 1) except ShowMessage(ExceptionClassName) end;  // expect: EVariantTypeCastError
end.
