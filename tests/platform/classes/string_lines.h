// Small helpers of the string-list tests: a list's lines as a vector, and
// lines added from one.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/strings.h"

namespace kx::testing {

using Lines = std::vector<std::string>;

inline Lines LinesOf(const TStrings& list) {
  Lines lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

// Appends `lines` to what the list holds.
inline void AddLines(TStrings& list, const Lines& lines) {
  for (const std::string& line : lines) list.Add(line);
}

}  // namespace kx::testing
