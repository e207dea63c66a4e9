// The process-wide state of Tambrel: one instance per loaded library,
// filled by PluginInit and emptied by BeforeUnload (TambrelMain).
#pragma once

#include <memory>
#include <string>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "scripthost/CExtLang.h"
#include "scripthost/CLog.h"
#include "scripthost/CScriptHost.h"
#include "scripthost/PluginContext.h"

namespace kx::tambrel {

struct TPluginState {
  // At library unload, whatever BeforeUnload did not free goes in the order
  // BeforeUnload frees it, and the host reference is released last.
  ~TPluginState();

  // What scripts, registry and host objects borrow; kept in step with Host
  // and Log. First, so it outlives everything that borrows it.
  TPluginContext Context;
  ComPtr<IKXInterface> Host;  // from PluginInit to BeforeUnload
  std::string ConfigPath;     // Tambrel.config
  std::string LogPath;        // Tambrel.log
  std::string IniPath;        // Tambrel.ini
  std::unique_ptr<TExtLang> ExtLang;
  std::unique_ptr<TLog> Log;
  std::unique_ptr<TScriptHost> ScriptHost;
};

TPluginState& PluginState();

}  // namespace kx::tambrel
