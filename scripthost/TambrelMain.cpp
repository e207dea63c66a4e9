/*
 * Connects the host's calls to the process-wide state. PluginInit builds that state step by step,
 * EventRaised logs a host event and passes it to the script registry, and BeforeUnload takes
 * everything down again. The log and host pointers in Context are borrowed, so they must be set
 * and cleared together with their owners.
 */
#include "scripthost/TambrelMain.h"

#include "platform/text/ascii.h"
#include "platform/text/codepage.h"
#include "scripthost/ExceptNotify.h"
#include "scripthost/Messages.h"
#include "scripthost/PluginState.h"

namespace kx::tambrel {

namespace {

void StoreText(BSTR* result, std::string_view utf8) {
  if (result) StoreAnsi(result, Ansi(utf8));
}

bool IsRussianLanguage(std::u16string_view language) {
  // The comparison is exact and case-sensitive; any other spelling gets the English description.
  return language == u"russian" || language == u"ukrainian" || language == u"belarusian";
}

}  // namespace

TPluginState::~TPluginState() {
  // The registry goes first because it borrows the log and the host through Context. The Host
  // member is released after this body, when the members are destroyed.
  ScriptHost.reset();
  SetExceptionLog(nullptr);
  Context.Log = nullptr;
  Log.reset();
  ExtLang.reset();
  Context.Host = nullptr;
}

TPluginState& PluginState() {
  // Lives until the library is unloaded; its destruction then releases a
  // host reference that BeforeUnload did not get to release.
  static TPluginState state;
  return state;
}

void* TKXTestPlugIn::FindInterface(REFIID iid) {
  return iid == IID_IKXPlugIn ? static_cast<IKXPlugIn*>(this) : nullptr;
}

void TKXTestPlugIn::GetID(BSTR* result) { StoreText(result, msg::kPluginId); }
void TKXTestPlugIn::GetName(BSTR* result) { StoreText(result, msg::kPluginName); }
void TKXTestPlugIn::GetVersion(BSTR* result) { StoreText(result, msg::kPluginVersion); }
void TKXTestPlugIn::GetEmail(BSTR* result) { StoreText(result, msg::kEmail); }
void TKXTestPlugIn::GetHomepage(BSTR* result) { StoreText(result, msg::kHomepage); }
void TKXTestPlugIn::GetLegalNotice(BSTR* result) { StoreText(result, msg::kLegalNotice); }
void TKXTestPlugIn::GetMinHostVersion(BSTR* result) { StoreText(result, msg::kMinHostVersion); }

void TKXTestPlugIn::GetDescription(BSTR language, BSTR* result) {
  StoreText(result, IsRussianLanguage(BstrView(language)) ? msg::kDescriptionRussian : msg::kDescriptionEnglish);
}

void TKXTestPlugIn::PluginInit(IKXInterface* host) {
  // Without a host there is no plug-in folder to work in.
  if (!host) return;
  TPluginState& state = PluginState();
  state.Host = ComPtr<IKXInterface>(host);
  // Must come before the paths below: PluginDir asks the host through Context and gives an empty
  // text without one.
  state.Context.Host = state.Host.Get();
  // No separator is added, so the host's folder must end with one: "/p/" gives
  // "/p/Tambrel.config".
  state.ConfigPath = state.Context.PluginDir() + std::string(msg::kConfigFile);
  state.LogPath = state.Context.PluginDir() + std::string(msg::kLogFile);
  state.IniPath = state.Context.PluginDir() + std::string(msg::kIniFile);
  state.ExtLang = LoadExtLang(state.IniPath);
  window_ = CreateManagerWindow(state);
  state.Log = std::make_unique<TLog>(state.LogPath);
  state.Context.Log = state.Log.get();
  // Set before the registry is built, so that exceptions raised while it is constructed can
  // already be logged.
  SetExceptionLog(state.Log.get());
  state.Log->Write(kLevelLifecycle, msg::kLogPluginInit);
  state.ScriptHost = std::make_unique<TScriptHost>(state.Context, state.ConfigPath);
  state.ScriptHost->EventRaised(WideAscii<msg::kPluginInitEvent>(), WideAscii<msg::kDataAuto>());
}

void TKXTestPlugIn::PluginConfigure(BSTR) {
  TPluginState& state = PluginState();
  if (state.Log) state.Log->Write(kLevelHostCall, msg::kLogConfigure);
  // There is no window before PluginInit or after BeforeUnload.
  if (!window_) return;
  window_->RefreshList();
  window_->Show();
}

// The result parameter is left unnamed and is never written.
void TKXTestPlugIn::EventRaised(BSTR eventType, BSTR eventData, BSTR*) {
  TPluginState& state = PluginState();
  // The window is asked first: outside it, nothing is converted or formatted.
  if (state.Log && state.Log->Admits(kLevelHostCall))
    state.Log->WriteFmt(kLevelHostCall, Ansi(msg::kLogHostEvent), {BstrView(eventType), BstrView(eventData)});
  if (state.ScriptHost) state.ScriptHost->EventRaised(BstrView(eventType), BstrView(eventData));
}

void TKXTestPlugIn::BeforeUnload() {
  TPluginState& state = PluginState();
  // Sent while the registry, log and host are all still in place, so scripts can use them a last
  // time.
  if (state.ScriptHost) state.ScriptHost->EventRaised(WideAscii<msg::kBeforeUnloadEvent>(), WideAscii<msg::kDataAuto>());
  state.ScriptHost.reset();
  window_.reset();
  if (state.Log) state.Log->Write(kLevelLifecycle, msg::kLogBeforeUnload);
  SetExceptionLog(nullptr);
  // The borrowed pointers are cleared before the log is freed, so neither Context nor the
  // exception log is left dangling.
  state.Context.Log = nullptr;
  state.Log.reset();
  state.ExtLang.reset();
  // The path is empty if PluginInit never ran with a host.
  if (!state.IniPath.empty()) {
    try {
      // A std::exception stops here, so the host reference below is still released.
      CreateDefaultExtLangFile(state.IniPath);
    } catch (const std::exception&) {
      // The log is closed by now; the built-in map serves the next start.
    }
  }
  state.Context.Host = nullptr;
  state.Host.Reset();
}

}  // namespace kx::tambrel

// Each object made by this factory has its own window_, but all of them work on the one
// PluginState().
KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
  kx::RegisterPlugInWith(plugin, [] { return kx::ComPtr<kx::IKXPlugIn>(new kx::tambrel::TKXTestPlugIn); });
}
