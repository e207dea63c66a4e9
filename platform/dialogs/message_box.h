// The message-box service: ShowMessage shows a text to the user and
// returns when it has been acknowledged. Where the text goes is up to the
// program: a plug-in shows or logs it, the command-line tool prints it.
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

// Installs `sink` (an empty one restores the default, which writes the
// text and a newline to standard error) and returns the previous sink.
MessageSink SetMessageSink(MessageSink sink);

}  // namespace kx
