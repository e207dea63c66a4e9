// The message-box service: ShowMessage shows a text to the user and
// returns when it has been acknowledged. Where the text goes is up to the
// program: a plug-in shows it (on standard error while there is no desktop
// dialog), the command-line tool prints it, tests collect it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kx {

// Receives every message; it runs on the thread that called ShowMessage
// and may be called from several threads at once.
using MessageSink = std::function<void(std::string_view text)>;

// Shows `text` through the current sink. The sink runs under a lock, so
// two messages never interleave.
void ShowMessage(std::string_view text);

// What the default sink puts in front of every line it writes.
inline constexpr const char* kMessageBoxPrefix = "[message box] ";

// Installs `sink` (an empty one restores the default, which writes each
// line of the text to standard error behind kMessageBoxPrefix) and returns
// the previous sink.
MessageSink SetMessageSink(MessageSink sink);

}  // namespace kx
