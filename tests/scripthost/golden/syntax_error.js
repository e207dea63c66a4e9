// A script that does not compile is logged once and gets no events.
// event: Tick	1
// expect log: 1 Ошибка: Expected ')'
// expect log: 150 JScript compilation error (1006)
// expect log: 150 Expected ')' в строке   KX.DoAction("Seen", eventType;
// expect log: 150 Строка 9, столбец 0
// expect log: 50 TScriptKX EventRaised - Type: Tick, Data: 1
function EventRaised(eventType, eventData) {
  KX.DoAction("Seen", eventType;
}
