// Download notifier: greets the host, counts the downloads that are added
// and tells the user when one has finished.
var added = 0;

function EventRaised(eventType, eventData) {
  if (eventType == "PluginInit") {
    var version = KX.DoAction("GetVersion", "");
    KX.DoAction("Log", "Download notifier started (" + eventData + ") on " + version);
  } else if (eventType == "DownloadAdded") {
    added++;
    KX.DoAction("Log", "Added #" + added + ": " + eventData);
  } else if (eventType == "DownloadFinished") {
    KX.DoAction("ShowNotification", "Finished: " + eventData);
  } else if (eventType == "BeforeUnload") {
    KX.DoAction("Log", "Download notifier stopping after " + added + " download(s)");
  }
  return true;
}
