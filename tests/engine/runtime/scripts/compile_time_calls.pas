{ Code that runs while compiling (constants, array bounds) recurses as
  deep as code of the main block may. }
function Depth(n: Integer): Integer;
begin
  if n = 0 then Result := 0 else Result := Depth(n - 1) + 1;
end;

const Deep = Depth(4900);
var cells: array[Depth(3)] of Integer;

begin
  Print(Deep);                       // expect: 4900
  Print(Depth(4900));                // expect: 4900
  cells[2] := 7;
  Print(cells[2]);                   // expect: 7
end.
