// A script that does not compile is logged once and gets no events.
// event: Tick	1
// expect log: 1 Ошибка: Syntax error
// expect log: 150 Microsoft JScript compilation error (1002)
// expect log: 150 Syntax error в строке   KX.DoAction("Seen", eventType;
// expect log: 150 Строка 9, столбец 0
// expect log: 50 TScriptKX EventRaised - Type: Tick, Data: 1
function EventRaised(eventType, eventData) {
  KX.DoAction("Seen", eventType;
}
