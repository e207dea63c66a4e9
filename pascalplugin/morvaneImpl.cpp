/*
 * Answers the host's plug-in calls and leaves the running of the script to a worker object.
 * PluginInit keeps the host, loads the script and builds the worker; events are then posted to
 * that worker, and the script calls back into the host through DoAction. Both the script object
 * and the host reference are used while the worker lives, so teardown runs in a fixed order:
 * worker, script, host. A null worker_ marks the time before PluginInit and after Shutdown, and
 * the calls made then do nothing.
 */
#include "pascalplugin/morvaneImpl.h"

#include <cstdlib>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_ipascal.h"
#include "engine/runtime/lib/fs_iclassesrtti.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "pascalplugin/Failures.h"
#include "pascalplugin/morvaneMessages.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "platform/text/codepage.h"

namespace kx::morvane {
namespace {

void StoreText(BSTR* result, std::string_view utf8) {
  if (result) StoreBstr(result, Utf8ToWide(utf8));
}

bool IsRussianLanguage(std::u16string_view language) {
  return language == u"russian" || language == u"ukrainian" || language == u"belarusian";
}

// The unload time limit: the environment's setting when it is a number of
// seconds (0 or more), else the default.
std::chrono::duration<double> UnloadTimeout() {
  // The temporary string supplies the terminating zero that getenv needs and a string_view does
  // not promise.
  if (const char* text = std::getenv(std::string(msg::kUnloadTimeoutVariable).c_str())) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // The first test refuses text with no number in it, the second refuses a tail as in "5s", and
    // the third refuses negatives and NaN. So "2.5" gives 2.5 seconds and "0" gives no waiting
    // time, while "-1" falls back to the default.
    if (end != text && *end == '\0' && seconds >= 0) return std::chrono::duration<double>(seconds);
  }
  return std::chrono::duration<double>(msg::kDefaultUnloadTimeoutSeconds);
}

// The engine's process-wide list of registration modules and the object
// table live as long as the library: unloading the plug-in frees them (the
// table once every object is gone), so reloads leave nothing behind.
struct EngineShutdown {
  EngineShutdown() = default;
  EngineShutdown(const EngineShutdown&) = delete;
  EngineShutdown& operator=(const EngineShutdown&) = delete;
  ~EngineShutdown() {
    ShutdownModuleClasses();
    ObjectTable::ReleaseUnused();
  }
};
const EngineShutdown kEngineShutdown;

}  // namespace

TKXTestPlugIn::~TKXTestPlugIn() {
  // Does nothing after a BeforeUnload that completed, as both pointers are null by then. An
  // exception leaving a destructor would end the process, hence the guard here too.
  Guarded(msg::kBeforeUnloadError, [this] { Shutdown(); });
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
  // The language name is matched exactly, so "Russian" with a capital gets the English text.
  StoreText(result, IsRussianLanguage(BstrView(language)) ? msg::kDescriptionRussian
                                                           : msg::kDescriptionEnglish);
}

void TKXTestPlugIn::PluginInit(IKXInterface* host) {
  Guarded(msg::kPluginInitError, [&] {
    // worker_ is assigned last, so an attempt that failed before that point can be repeated.
    if (worker_) return;  // a second PluginInit changes nothing
    host_ = ComPtr<IKXInterface>(host);
    std::string text, failure;
    // The inner guard keeps a load failure from skipping the next statement: the worker is still
    // built, with a null script and the reason.
    Guarded(msg::kPluginInitError, [&] { LoadScript(text, failure); });
    worker_ = std::make_unique<TScriptWorker>(script_.get(), std::move(text), std::string(msg::kScriptFile),
                                              std::move(failure));
  });
}

void TKXTestPlugIn::LoadScript(std::string& text, std::string& failure) {
  // The engine's process-wide registrations; each is made once.
  TfsSysFunctions::Register();
  classes_rtti::TFunctions::Register();

  // Held locally until everything has succeeded; a throw on the way leaves script_ null.
  auto script = std::make_unique<TfsScript>();
  script->ClearProgram();
  script->RegisterModules();
  script->SyntaxType = msg::kSyntaxType;
  script->DeclareMethod(msg::kDoActionDeclaration, "", "",
                        [this](TObject*, const ClassDesc*, const std::string& name, Variant& args) {
                          return DoAction(name, args);
                        });
  try {
    text = ReadScriptFile(std::string(msg::kScriptFile));
  } catch (const std::exception& error) {
    // Shown here, and again by the worker, which has no script to run.
    failure = error.what();
    throw;
  }
  script_ = std::move(script);
}

Variant TKXTestPlugIn::DoAction(const std::string& methodName, Variant& args) {
  // The name is compared in upper case although the declaration spells it DoAction, so this relies
  // on the engine passing names upper-cased.
  if (methodName != msg::kDoActionName) return Variant::Null();
  const BStr action = AnsiToBstr(VarToStr(args.GetElement({0})));
  const BStr parameters = AnsiToBstr(VarToStr(args.GetElement({1})));
  BStr answer;
  // The host reference lives until the worker has ended (Shutdown).
  if (host_) host_->DoAction(action.Get(), parameters.Get(), answer.Out());
  return Variant(WideToAnsi(answer.Get()));
}

void TKXTestPlugIn::PluginConfigure(BSTR) {}

void TKXTestPlugIn::EventRaised(BSTR eventType, BSTR eventData, BSTR*) {
  Guarded(msg::kEventThreadError, [&] {
    // Events outside the worker's lifetime are dropped. The texts are converted before they are
    // queued, and the host's result argument is left unwritten.
    if (worker_) worker_->Post(WideToAnsi(eventType), WideToAnsi(eventData));
  });
}

void TKXTestPlugIn::BeforeUnload() {
  Guarded(msg::kBeforeUnloadError, [this] { Shutdown(); });
  // Released only after Shutdown, because a script that is still finishing may call DoAction.
  host_.Reset();
}

void TKXTestPlugIn::Shutdown() {
  if (worker_) worker_->Finish(UnloadTimeout());
  // The worker was given a raw pointer to the script object, so it must be destroyed first.
  worker_.reset();
  script_.reset();
}

}  // namespace kx::morvane

KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
  kx::RegisterPlugInWith(plugin,
                         [] { return kx::ComPtr<kx::IKXPlugIn>(new kx::morvane::TKXTestPlugIn); });
}
