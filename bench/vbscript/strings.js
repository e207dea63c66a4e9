var s = "";
for (var i = 1; i <= 100000; i++) {
  s = s + String(i);
}
var t = s.substr(0, 100);
var k = 0;
for (var i = 1; i <= 200000; i++) {
  var start = (i % 91) + 1;
  var part = t.substr(start - 1, (i % 5) + 3);
  k = k + (t.indexOf(part) + 1);
}
Host.Echo(String(s.length) + " " + String(k));
