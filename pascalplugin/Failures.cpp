/*
 * Converts the UTF-8 title to the 8-bit code page, appends any reason and shows both.
 */
#include "pascalplugin/Failures.h"

#include "platform/dialogs/message_box.h"
#include "platform/text/codepage.h"

namespace kx::morvane {

void ShowFailure(std::string_view title, const std::string& reason) {
  std::string text = WideToAnsi(Utf8ToWide(title));
  if (!reason.empty()) text += "\n" + reason;
  ShowMessage(text);
}

}  // namespace kx::morvane
