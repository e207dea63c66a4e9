// A script written for JScript as Windows runs it, through Tambrel:
// conditional compilation choosing the engine's code path, RegExp.$1 after
// a test, split on a regular expression, JScript's dates and numbers, a
// trailing comma in an array literal and the number of a caught error.
// event: DownloadAdded	http://host.example/files/setup.exe
// event: DownloadAdded	ftp://mirror.example/pub/readme.txt
// expect DoAction: Log	engine jscript 5.8
// expect DoAction: Log	3 8 ab 1.0 a|b|c
// expect DoAction: Log	10/25/2024 Sat, 1 Jan 2000 00:00:00 UTC
// expect DoAction: Log	5007 Object expected
// expect DoAction: File	setup exe
// expect DoAction: File	readme txt
/*@cc_on
@if (@_jscript_version >= 5.5)
var engine = "jscript " + @_jscript_version;
@else @*/
var engine = "other";
/*@end @*/

function EventRaised(eventType, eventData) {
  if (eventType == "PluginInit") {
    KX.DoAction("Log", "engine " + engine);
    KX.DoAction("Log", [1, 2,].length + " " + parseInt("010") + " " + "abcd".substr(-1, 2) + " " +
                       (0.95).toFixed(1) + " " + "a,b;c".split(/[,;]/).join("|"));
    var d = new Date(Date.parse("10/25/2024"));
    KX.DoAction("Log", (d.getMonth() + 1) + "/" + d.getDate() + "/" + d.getFullYear() + " " +
                       new Date(Date.parse("Sat, 01 Jan 2000 00:00:00 UTC")).toUTCString());
    try {
      var nothing = null;
      nothing.x = 1;
    } catch (e) {
      KX.DoAction("Log", (e.number & 0xFFFF) + " " + e.description);
    }
  } else if (eventType == "DownloadAdded") {
    if (/\/([^\/]+)\.(\w+)$/.test(eventData)) KX.DoAction("File", RegExp.$1 + " " + RegExp.$2);
  }
  return true;
}
