// Progress watcher: shows the progress of a download in the status bar.
// It carries a deliberate mistake: "fields" is never declared, so every
// progress event fails with a run-time error. Its LogErr setting writes
// each error to progress.error.log beside this file.
function EventRaised(eventType, eventData) {
  if (eventType == "DownloadProgress") {
    var percent = fields[1];
    KX.doaction("SetStatus", percent);
  } else if (eventType == "DownloadFinished") {
    KX.DOACTION("SetStatus", "done");
  }
  return 0;
}
