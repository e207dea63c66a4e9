// Arrays of strings, joined and sorted, and a long generated expression.
// expect DoAction: Names	apple,fig,pear
// expect DoAction: Sum	125250
function EventRaised(eventType, eventData) {
  if (eventType != "PluginInit") return true;
  var names = ["pear", "apple", "fig"];
  names.sort();
  KX.DoAction("Names", names.join(","));
  var sum = 0;
  var expr = "0";
  for (var i = 1; i <= 500; i++) expr += "+" + i;
  KX.DoAction("Sum", String(eval(expr)));
  return true;
}
