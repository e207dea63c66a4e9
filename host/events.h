// Events for the plug-ins: from --event options and from events files.
//
//   events file: { line }     line: type [ TAB data ] [ CR ] LF
//
// The first tab separates type and data (data may hold further tabs); a
// line without a tab is an event with empty data; empty lines are skipped.
// Text is taken as it stands (UTF-8), without unescaping.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace kx::host {

struct Event {
  std::string type;
  std::string data;
};

// False for an empty line (nothing to raise).
bool ParseEventLine(std::string_view line, Event& event);

// Calls onEvent(const Event&) for each event of `in` as soon as its line is
// read, so events typed on standard input take effect at once. False when
// reading failed before the end of the stream.
template <class OnEvent>
bool ForEachEvent(std::istream& in, OnEvent onEvent) {
  std::string line;
  Event event;
  while (std::getline(in, line))
    if (ParseEventLine(line, event)) onEvent(static_cast<const Event&>(event));
  return !in.bad();
}

}  // namespace kx::host
