// Dates as JScript reads and writes them: Date.parse and new Date(text)
// take JScript's loose formats (date_parse.h), the text forms are
// JScript's ("Sat Jan 1 00:00:00 UTC+0100 2000"), getYear counts from 1900
// only within the 1900s, and the methods raise JScript's errors.

var NativeDate = Date;
var proto = NativeDate.prototype;
var nativeParse = NativeDate.parse;
var nativeMethods = {};
Object.getOwnPropertyNames(proto).forEach(function (name) { nativeMethods[name] = proto[name]; });
var classOf = Object.prototype.toString;

function isDate(value) { return classOf.call(value) === '[object Date]'; }
function requireDate(value) { if (!isDate(value)) layer.raiseBuiltinError('dateExpected'); }

function timeOfText(text) {
  text = String(text);
  var time = native.dateParse(text);
  if (time === time) return time;
  // Beyond JScript: the ISO form that later engines write ("T" between date
  // and time) still reads.
  return text.indexOf('T') > 0 ? nativeParse(text) : NaN;
}

// The constructor scripts see: the built-in one, except that text goes
// through JScript's parse. Called as a function it gives the current time
// as text.
var JScriptDate = function (year, month, date, hours, minutes, seconds, ms) {
  if (!(this instanceof JScriptDate)) return new NativeDate().toString();
  var a = arguments;
  switch (a.length) {
    case 0: return new NativeDate();
    case 1: return new NativeDate(timeOfValue(year));
    case 2: return new NativeDate(year, month);
    case 3: return new NativeDate(year, month, date);
    case 4: return new NativeDate(year, month, date, hours);
    case 5: return new NativeDate(year, month, date, hours, minutes);
    case 6: return new NativeDate(year, month, date, hours, minutes, seconds);
    default: return new NativeDate(year, month, date, hours, minutes, seconds, ms);
  }
};

// One argument: a date's time, text parsed, anything else as a number.
function timeOfValue(value) {
  if (isDate(value)) return nativeMethods.getTime.call(value);
  if (typeof value === 'object' && value !== null) value = value.valueOf();
  if (typeof value === 'object' && value !== null) value = String(value);
  return typeof value === 'string' ? timeOfText(value) : Number(value);
}

JScriptDate.prototype = proto;
var DateGlobal = layer.builtIn(layer.asBuiltin(JScriptDate), 'Date');
Object.defineProperty(DateGlobal, 'prototype', {value: proto, writable: false, configurable: false, enumerable: false});
layer.defineMethod(DateGlobal, 'UTC', NativeDate.UTC);
layer.defineMethod(DateGlobal, 'parse', layer.builtIn(function (text) {
  return arguments.length ? timeOfText(text) : NaN;
}, 'parse', 1));
layer.defineMethod(proto, 'constructor', DateGlobal);
layer.defineGlobal('Date', DateGlobal);
// JScript's prototype holds the time 0, not an invalid date.
nativeMethods.setTime.call(proto, 0);

// Every built-in method raises "Date object expected" on anything but a
// date, as JScript's do.
Object.getOwnPropertyNames(nativeMethods).forEach(function (name) {
  var method = nativeMethods[name];
  if (name === 'constructor' || typeof method !== 'function') return;
  layer.defineMethod(proto, name, layer.builtIn(native.guardDateMethod(method, requireDate), name, method.length));
});

// A method of no arguments that only dates may call.
function defineDateMethod(name, body) {
  var fn = function () {
    requireDate(this);
    return body.call(this);
  };
  layer.defineMethod(proto, name, layer.builtIn(fn, name, 0));
  return fn;
}

// Setters that JScript refuses to call without their argument.
['setTime', 'setYear'].forEach(function (name) {
  var method = nativeMethods[name];
  layer.defineMethod(proto, name, layer.builtIn(function (value) {
    requireDate(this);
    if (arguments.length === 0) layer.raiseBuiltinError('argumentNotOptional');
    return method.call(this, value);
  }, name, 1));
});

// Years of the 1900s count from 1900; all others are given whole.
defineDateMethod('getYear', function () {
  var year = nativeMethods.getFullYear.call(this);
  return year >= 1900 && year < 2000 ? year - 1900 : year;
});

// ---- Text forms ----

var dayNames = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
var monthNames = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
// The zones JScript names rather than numbers, by their standard offset
// in minutes east of UTC: [standard name, daylight-saving name].
var namedZones = {'-300': ['EST', 'EDT'], '-360': ['CST', 'CDT'], '-420': ['MST', 'MDT'], '-480': ['PST', 'PDT']};

function twoDigits(n) { return n < 10 ? '0' + n : String(n); }

// Years before 1 are written as years B.C.: 0 is "1 B.C.".
function yearText(year) { return year > 0 ? String(year) : (1 - year) + ' B.C.'; }

// The fields of a date, local or UTC.
function fieldsOf(date, utc) {
  var m = nativeMethods;
  if (utc) {
    return {year: m.getUTCFullYear.call(date), month: m.getUTCMonth.call(date), day: m.getUTCDate.call(date),
            weekday: m.getUTCDay.call(date), hours: m.getUTCHours.call(date),
            minutes: m.getUTCMinutes.call(date), seconds: m.getUTCSeconds.call(date)};
  }
  return {year: m.getFullYear.call(date), month: m.getMonth.call(date), day: m.getDate.call(date),
          weekday: m.getDay.call(date), hours: m.getHours.call(date),
          minutes: m.getMinutes.call(date), seconds: m.getSeconds.call(date)};
}

function clockText(f) { return twoDigits(f.hours) + ':' + twoDigits(f.minutes) + ':' + twoDigits(f.seconds); }

// The local zone at `date`: "UTC", "UTC+0100", "UTC-0330", or the name of a
// North American zone ("PST", "PDT").
function zoneText(date) {
  var offset = -nativeMethods.getTimezoneOffset.call(date);
  var year = nativeMethods.getFullYear.call(date);
  var january = -new NativeDate(year, 0, 1).getTimezoneOffset();
  var july = -new NativeDate(year, 6, 1).getTimezoneOffset();
  var standard = Math.min(january, july);
  var names = namedZones[String(standard)];
  if (names && (offset === standard || offset === standard + 60)) return names[offset === standard ? 0 : 1];
  if (offset === 0) return 'UTC';
  var size = Math.abs(offset);
  return 'UTC' + (offset < 0 ? '-' : '+') + twoDigits(Math.floor(size / 60)) + twoDigits(size % 60);
}

function isValid(date) { return nativeMethods.getTime.call(date) === nativeMethods.getTime.call(date); }

// "Sat Jan 1 00:00:00 UTC+0100 2000"
function dateTimeText(date) {
  var f = fieldsOf(date, false);
  return dayNames[f.weekday] + ' ' + monthNames[f.month] + ' ' + f.day + ' ' + clockText(f) + ' ' +
         zoneText(date) + ' ' + yearText(f.year);
}

defineDateMethod('toString', function () { return isValid(this) ? dateTimeText(this) : 'NaN'; });

// "Sat Jan 1 2000"
defineDateMethod('toDateString', function () {
  if (!isValid(this)) return 'NaN';
  var f = fieldsOf(this, false);
  return dayNames[f.weekday] + ' ' + monthNames[f.month] + ' ' + f.day + ' ' + yearText(f.year);
});

// "00:00:00 UTC+0100"
defineDateMethod('toTimeString', function () {
  return isValid(this) ? clockText(fieldsOf(this, false)) + ' ' + zoneText(this) : 'NaN';
});

// "Sat, 1 Jan 2000 00:00:00 UTC"
var toUTCString = defineDateMethod('toUTCString', function () {
  if (!isValid(this)) return 'NaN';
  var f = fieldsOf(this, true);
  return dayNames[f.weekday] + ', ' + f.day + ' ' + monthNames[f.month] + ' ' + yearText(f.year) + ' ' +
         clockText(f) + ' UTC';
});
layer.defineMethod(proto, 'toGMTString', toUTCString);

// The user's locale: its long date and long time formats. Years the
// locale's formats cannot show (before 1, after 9999) use the plain forms.
var localeKinds = {dateTime: 0, date: 1, time: 2};
function localeText(date, kind, plain) {
  if (!isValid(date)) return 'NaN';
  var f = fieldsOf(date, false);
  var text = native.dateLocaleText(localeKinds[kind], f.year, f.month, f.day, f.hours, f.minutes, f.seconds);
  return text === undefined ? plain.call(date) : text;
}
defineDateMethod('toLocaleString', function () { return localeText(this, 'dateTime', proto.toString); });
defineDateMethod('toLocaleDateString', function () { return localeText(this, 'date', proto.toDateString); });
defineDateMethod('toLocaleTimeString', function () { return localeText(this, 'time', proto.toTimeString); });
