// Every text kxhost shows on standard error or in --help, in one place.
// Patterns have "%s" slots, filled by FormatMessage().
#pragma once

#include <string>
#include <string_view>

#include "platform/text/message_format.h"

namespace kx::host::msg {

// Error and Progress in TSession both put this before their text, so failures and progress lines
// begin alike.
inline constexpr std::string_view kPrefix = "kxhost: ";

// Usage errors (exit code 2).
inline constexpr std::string_view kUnknownOption = "unknown option \"%s\"";
// The second slot says what is lacking, as in: option "--temp-dir" needs a folder.
inline constexpr std::string_view kMissingArgument = "option \"%s\" needs %s";
// Also used when the action name is empty: "=x" is turned down just like "x".
inline constexpr std::string_view kBadAnswer = "--answer needs ACTION=TEXT, got \"%s\"";
inline constexpr std::string_view kNoPlugins = "no plug-in library given";
// For a value attached with "=", as in --quiet=1; --event is refused this way too, because it
// needs two separate arguments.
inline constexpr std::string_view kUnexpectedValue = "option \"%s\" takes no value";
inline constexpr std::string_view kTryHelp = "try \"kxhost --help\"";

// Failures (exit code 1).
inline constexpr std::string_view kNoSuchLibrary = "cannot load \"%s\": no such file";
// The second slot takes the text of dlerror, or "unknown error" when dlerror gives none.
inline constexpr std::string_view kCannotLoad = "cannot load \"%s\": %s";
inline constexpr std::string_view kNoExport = "\"%s\" has no export RegisterPlugIn";
// Covers two cases: the export left a null pointer, or it threw and whatever it stored was
// dropped.
inline constexpr std::string_view kStoredNull = "RegisterPlugIn of \"%s\" stored no plug-in";
// Stands for a file that does not open and for a source that fails while being read; in the second
// case the path can be "-".
inline constexpr std::string_view kCannotReadEvents = "cannot read events file \"%s\"";
inline constexpr std::string_view kEventsIsFolder = "cannot read events file \"%s\": it is a folder";
// The slots are the call, the library's file name and the text from Describe, as in: PluginInit of
// "a.so" raised an exception "bad".
inline constexpr std::string_view kCallThrew = "%s of \"%s\" raised %s";
inline constexpr std::string_view kHostStillReferenced = "plug-ins still hold %s reference(s) to the host interface after BeforeUnload";
inline constexpr std::string_view kPluginNotDestroyed = "plug-in \"%s\" still has %s reference(s) after the host released it";

// Progress (suppressed by --quiet).
inline constexpr std::string_view kLoaded = "loaded \"%s\": %s %s %s";
// The call comes first, then the library's file name. It is printed before the call is made, so
// after a hang or a crash the last such line names the call that was running.
inline constexpr std::string_view kCalling = "%s -> %s";
inline constexpr std::string_view kEventResult = "EventRaised of \"%s\" stored the result \"%s\"";
inline constexpr std::string_view kWindowOpen = "a plug-in window is open: running until it is closed";

// A raw string, so the backslash pairs in it reach the reader as typed instead of turning into
// tabs or line ends. The defaults it names are set in ParseOptions and HostOptions and have to be
// changed together with them.
inline constexpr std::string_view kHelp =
    R"(Usage: kxhost [OPTIONS] PLUGIN.so...

Loads each plug-in library, calls RegisterPlugIn, then PluginInit with the
host interface, then the events, then BeforeUnload, then releases and unloads
it. With several plug-ins every call goes to each of them in load order.

Standard output gets one line per DoAction the host receives:
  DoAction<TAB>action<TAB>parameters
with backslash, tab, CR and LF written as \\, \t, \r and \n. Everything else
goes to standard error.

Options:
  --plugin-dir DIR     answer to "GetPluginDir" (default ./plugins/)
  --temp-dir DIR       answer to "GetTempDir" (default $TMPDIR or /tmp/)
                       Both are made absolute and end in "/".
  --language NAME      language passed to GetDescription (default english)
  --identity           print each plug-in's identity and exit without
                       PluginInit, as lines "LABEL: VALUE" with the labels
                       ID, Name, Version, Description, Email, Homepage,
                       LegalNotice, MinHostVersion (escaped as above; a blank
                       line between plug-ins)
  --event TYPE DATA    raise one event (repeatable; events keep their order)
  --events FILE        raise the events of FILE, one per line: type, a tab,
                       data ("-" reads standard input, event by event)
  --answer ACTION=TEXT answer TEXT to ACTION (repeatable; also overrides
                       GetPluginDir and GetTempDir); other actions answer ""
  --configure          call PluginConfigure once after PluginInit; when a
                       plug-in shows a window there (it sends the action
                       "PluginWindowShown"), the events are raised while it
                       is open and kxhost runs until it is closed
                       ("PluginWindowClosed"), reading "--events -" line by
                       line as it is typed; Ctrl-C also ends the wait
  -q, --quiet          no progress lines on standard error
  -h, --help           show this help

Exit status: 0 success, 2 bad usage, 1 any other failure (a library that does
not load, a plug-in call that raised an exception, an unreadable events file).
)";

}  // namespace kx::host::msg
