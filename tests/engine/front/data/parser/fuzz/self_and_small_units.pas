uses 'self', 'small';
var a: Integer;
begin a := (1 + 2) * <raw [x]> end.
