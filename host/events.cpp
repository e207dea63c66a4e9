/*
 * Splits one line into an event, dropping a single trailing CR first so that a bare CR counts as
 * empty.
 */
#include "host/events.h"

namespace kx::host {

bool ParseEventLine(std::string_view line, Event& event) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return false;
  const auto tab = line.find('\t');
  // Without a tab, npos makes this take the whole line.
  event.type = std::string(line.substr(0, tab));
  event.data = tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1));
  return true;
}

}  // namespace kx::host
