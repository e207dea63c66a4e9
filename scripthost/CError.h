// TError: one error of a user script, at load or while an event was
// delivered, with the details the script control reported. Scripts keep
// them (CScript) and the error reports print them (FormatError).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scripthost/Clock.h"

namespace kx {
class ScriptError;  // platform/scriptcontrol/script_control.h
}

namespace kx::tambrel {

class TError {
 public:
  // Every field zero or empty.
  TError() = default;
  // Number, Source, Description, Text, Line and Column of the control's
  // error; Time and the event stay empty.
  explicit TError(const ScriptError& error);

  // Appends the report lines (8-bit, active code page):
  //   "Дата <time>", then either the Source alone (Number 0) or
  //   "<Source> (<Number>)", Description, "Строка <Line>, столбец <Column>",
  //   "EventType: ...", "EventData: ...".
  void FormatError(std::vector<std::string>& lines) const;

  TDateTime Time = 0;
  std::int32_t Number = 0;
  std::u16string Source;
  std::u16string Description;
  std::u16string Text;  // the failing source line; goes to the main log only
  std::int32_t Line = 0;
  std::int32_t Column = 0;
  std::u16string EventType;
  std::u16string EventData;
};

// Writes the report of all `errors` (each error's FormatError lines and one
// empty line) to `path`, replacing an older file: the manager window's
// "Tambrel.txt" in the host's temporary folder. False when the file cannot
// be written.
bool WriteErrorReport(const std::string& path, const std::vector<std::unique_ptr<TError>>& errors);

}  // namespace kx::tambrel
