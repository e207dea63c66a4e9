/*
 * Supplies the headless script list and the factory for the Qt window.
 */
#include "scripthost/ManagerWindow.h"

#include <cstdio>

#include "scripthost/CScriptHost.h"
#include "scripthost/PluginState.h"
#include "scripthost/ui/QtManagerWindow.h"

namespace kx::tambrel {

void THeadlessManagerWindow::RefreshList() {
  listed_ = state_.ScriptHost ? state_.ScriptHost->Scripts().size() : 0;
}

void THeadlessManagerWindow::Show() {
  if (!state_.ScriptHost) return;
  const auto& scripts = state_.ScriptHost->Scripts();
  // Both bounds matter: a script added since RefreshList stays unlisted, and a registry that has
  // shrunk is not read past its end. Before the first RefreshList nothing is printed.
  for (std::size_t i = 0; i < listed_ && i < scripts.size(); ++i) {
    const TScript& script = *scripts[i];
    std::fprintf(stderr, "tambrel: %s\t%s\t%zu\n", script.Name().c_str(), StateText(script.State()).c_str(),
                 script.Errors().size());
  }
}

std::unique_ptr<IManagerWindow> CreateManagerWindow(const TPluginState& state) {
  return std::make_unique<ui::TQtManagerWindow>(state);
}

}  // namespace kx::tambrel
