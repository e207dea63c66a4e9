#include "pascalplugin/Failures.h"

#include "engine/front/fs_iilparser_host.h"
#include "pascalplugin/morvaneMessages.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/codepage.h"

namespace kx::morvane {

std::string CompileErrorReason(const TfsParserHost& errors) {
  if (errors.ErrorText.empty() && errors.ErrorLocation.empty()) return "";
  std::string reason = errors.ErrorUnitName.empty() ? msg::kScriptFile : errors.ErrorUnitName;
  if (!errors.ErrorLocation.empty()) reason += ":" + errors.ErrorLocation;
  return reason + ": " + errors.ErrorText;
}

void ShowFailure(const char* title, const std::string& reason) {
  std::string text = WideToAnsi(Utf8ToWide(title));
  if (!reason.empty()) text += "\n" + reason;
  ShowMessage(text);
}

}  // namespace kx::morvane
