// Tabs, line breaks and backslashes reach the host unchanged; kxhost
// prints them escaped.
// expect DoAction: Show	a\tb\r\nc\\d
function EventRaised(eventType, eventData) {
  if (eventType == "PluginInit") KX.DoAction("Show", "a\tb\r\nc\\d");
  return true;
}
