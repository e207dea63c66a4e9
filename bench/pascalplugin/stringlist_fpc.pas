{ The native peer of the stringlist benchmark: the same program compiled
  with fpc -O2 and its Classes unit (TStringList). }
program stringlist_fpc;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

var
  sl: TStringList;
  i, seed, hi, lo: Integer;
  first, last: string;
begin
  seed := 42;
  sl := TStringList.Create;
  try
    for i := 1 to 200000 do
    begin
      hi := seed div 127773;
      lo := seed mod 127773;
      seed := 16807 * lo - 2836 * hi;
      if seed <= 0 then
        seed := seed + 2147483647;
      sl.Add(IntToStr(seed));
    end;
    sl.Sort;
    first := sl.Strings[0];
    last := sl.Strings[sl.Count - 1];
  finally
    sl.Free;
  end;
  WriteLn(first + ' ' + last);
end.
