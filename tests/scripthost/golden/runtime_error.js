// A run-time error in an event handler is logged with its line and the
// event; the script keeps running for the next event.
// event: Tick	1
// expect DoAction: Seen	PluginInit
// expect DoAction: Seen	BeforeUnload
// expect log: 1 Ошибка: 'missing' is undefined
// expect log: 150 Ошибка в скрипте runtime_error
// expect log: 150 JScript runtime error (5009)
// expect log: 150 Строка 15, столбец 0
// expect log: 150 EventType: Tick
// expect log: 150 EventData: 1
// expect log: 50 TScriptKX EventRaised - Type: BeforeUnload, Data: auto
function EventRaised(eventType, eventData) {
  if (eventType == "Tick") {
    var x = missing + 1;
  }
  KX.DoAction("Seen", eventType);
  return true;
}
