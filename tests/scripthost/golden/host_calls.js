// The host sees each event once, in order, between PluginInit and
// BeforeUnload; KX.DoAction returns the host's answer, and the method name
// is not case-sensitive.
// answer: GetVersion=kxhost 9
// event: DownloadAdded	http://x/a.zip
// event: DownloadFinished	/tmp/a.zip
// expect DoAction: GetVersion	
// expect DoAction: Log	on kxhost 9
// expect DoAction: DownloadAdded	http://x/a.zip
// expect DoAction: DownloadFinished	/tmp/a.zip
// expect DoAction: Log	events seen: 4
// expect log: 50 TScriptKX EventRaised - Type: PluginInit, Data: auto
// expect log: 100 Interface EventRaised - Type: DownloadAdded, Data: http://x/a.zip
// expect log: 50 TScriptKX EventRaised - Type: DownloadAdded, Data: http://x/a.zip
// expect log: 50 TScriptKX EventRaised - Type: DownloadFinished, Data: /tmp/a.zip
// expect log: 50 TScriptKX EventRaised - Type: BeforeUnload, Data: auto
var count = 0;

function EventRaised(eventType, eventData) {
  count++;
  if (eventType == "PluginInit") {
    KX.DoAction("Log", "on " + KX.doaction("GetVersion", ""));
  } else if (eventType == "BeforeUnload") {
    KX.DOACTION("Log", "events seen: " + count);
  } else {
    KX.DoAction(eventType, eventData);
  }
  return true;
}
