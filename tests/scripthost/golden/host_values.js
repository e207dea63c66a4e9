// Host objects as JScript scripts use them: a Dictionary kept across
// events, its Count read as a property, d(key) for its default member,
// d.Item(key) = value, its keys through VBArray and Enumerator;
// KX.DoAction read as a value and called later.
// event: DownloadAdded	http://x/a.zip
// event: DownloadAdded	http://x/b.zip
// event: DownloadAdded	http://x/a.zip
// expect DoAction: Log	typeof KX object, DoAction function
// expect DoAction: Seen	1 http://x/a.zip
// expect DoAction: Seen	2 http://x/b.zip
// expect DoAction: Seen	2 http://x/a.zip
// expect DoAction: Keys	http://x/a.zip,http://x/b.zip
// expect DoAction: Counts	http://x/a.zip=2;http://x/b.zip=1;
var seen = new ActiveXObject("Scripting.Dictionary");
var say = KX.DoAction;

function EventRaised(eventType, eventData) {
  if (eventType == "PluginInit") {
    say("Log", "typeof KX " + typeof KX + ", DoAction " + typeof KX.DoAction);
  } else if (eventType == "DownloadAdded") {
    if (seen.Exists(eventData)) seen.Item(eventData) = seen(eventData) + 1;
    else seen.Add(eventData, 1);
    KX.DoAction("Seen", seen.Count + " " + eventData);
  } else if (eventType == "BeforeUnload") {
    KX.DoAction("Keys", new VBArray(seen.Keys()).toArray().join(","));
    var counts = "";
    for (var e = new Enumerator(seen); !e.atEnd(); e.moveNext()) counts += e.item() + "=" + seen(e.item()) + ";";
    KX.DoAction("Counts", counts);
  }
  return true;
}
