/*
 * Turns script errors into report lines and writes them to a text file. WriteErrorReport lets each
 * TError append its lines to one shared list, writes that list in order and returns the result of
 * closing the file.
 */
#include "scripthost/CError.h"

#include "platform/scriptcontrol/script_control.h"
#include "platform/text/message_format.h"
#include "scripthost/Files.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

TError::TError(const ScriptError& error)
    : Number(error.Number()),
      Source(error.Source()),
      Description(error.Description()),
      Text(error.Text()),
      Line(error.Line()),
      Column(error.Column()) {}

void TError::FormatError(std::vector<std::string>& lines) const {
  lines.push_back(FormatMessage(Ansi(msg::kReportDate), {DateTimeText(Time)}));
  // With Number 0 the entry ends after the date and Source, so position and event fields are left
  // out.
  if (Number == 0) {
    lines.push_back(FormatMessage("%s", {Source}));
    return;
  }
  lines.push_back(FormatMessage(Ansi(msg::kLogSourceNumber), {Source, Number}));
  // The text is passed as an argument, so a percent sign in it is not taken as a format specifier.
  lines.push_back(FormatMessage("%s", {Description}));
  lines.push_back(FormatMessage(Ansi(msg::kLogLineColumn), {Line, Column}));
  lines.push_back(FormatMessage(Ansi(msg::kLogEventType), {EventType}));
  lines.push_back(FormatMessage(Ansi(msg::kLogEventData), {EventData}));
}

bool WriteErrorReport(const std::string& path, const std::vector<std::unique_ptr<TError>>& errors) {
  TextFile file(path);
  if (!file.IsOpen()) return false;
  std::vector<std::string> lines;
  for (const auto& error : errors) {
    error->FormatError(lines);
    lines.emplace_back();
  }
  for (const std::string& line : lines) file.WriteLine(line);
  return file.Close();
}

}  // namespace kx::tambrel
