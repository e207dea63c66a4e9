#language PascalScript
uses 'units_first.inc', 'units_second.inc', 'units_first.inc';

begin
  First;
  Second
end.
