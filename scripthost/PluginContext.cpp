/*
 * Forwards actions to the host as BSTRs and hands back its answer, either converted to the code
 * page or as received.
 */
#include "scripthost/PluginContext.h"

#include "contract/KXPluginIntf.h"
#include "platform/text/codepage.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

std::string TPluginContext::DoAction(std::string_view action, std::string_view parameters) const {
  if (!Host) return {};
  const BStr wideAction = AnsiToBstr(action);
  const BStr wideParameters = AnsiToBstr(parameters);
  BStr answer;
  Host->DoAction(wideAction.Get(), wideParameters.Get(), answer.Out());
  return WideToAnsi(answer.View());
}

BStr TPluginContext::DoActionWide(std::u16string_view action, std::u16string_view parameters) const {
  if (!Host) return {};
  const BStr wideAction(action);
  const BStr wideParameters(parameters);
  BStr answer;
  Host->DoAction(wideAction.Get(), wideParameters.Get(), answer.Out());
  return answer;
}

std::string TPluginContext::PluginDir() const {
  // Takes the wide route because a detour through the code page could lose characters of the
  // folder name that it cannot represent.
  return WideToUtf8(DoActionWide(Utf8ToWide(msg::kGetPluginDir), u"").View());
}

}  // namespace kx::tambrel
