#include "host/plugin_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "host/messages.h"

namespace kx::host {

void TPluginLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

namespace {

// dlopen searches the library path for a bare file name; a plug-in named on
// the command line is a file, so it gets a "./".
std::string LoadablePath(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

// Under AddressSanitizer a plug-in stays mapped after it is closed: the
// libraries it brings (the window library) keep pointers to what their
// initialisers allocated in their own statics, and once unmapped those
// blocks look lost, from an unknown module, to the leak check at exit. Kept
// mapped, they stay reachable, and a real leak is reported with its frames.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

}  // namespace

std::unique_ptr<TPluginLibrary> TPluginLibrary::Load(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw LoadError(FormatMessage(msg::kNoSuchLibrary, {path}));
  void* handle = dlopen(LoadablePath(path).c_str(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
  if (!handle) {
    const char* why = dlerror();
    throw LoadError(FormatMessage(msg::kCannotLoad, {path, why ? why : "unknown error"}));
  }
  std::unique_ptr<TPluginLibrary> lib(new TPluginLibrary(path, handle));
  auto registerPlugIn = reinterpret_cast<RegisterPlugInProc>(dlsym(handle, kRegisterPlugInName));
  if (!registerPlugIn) throw LoadError(FormatMessage(msg::kNoExport, {path}));
  try {
    registerPlugIn(lib->plugin_.Out());
  } catch (...) {
    // The export must not throw; one that does has stored nothing useful.
    lib->plugin_.Detach();
    throw LoadError(FormatMessage(msg::kStoredNull, {path}));
  }
  if (!lib->plugin_) throw LoadError(FormatMessage(msg::kStoredNull, {path}));
  return lib;
}

TPluginLibrary::~TPluginLibrary() { plugin_.Reset(); }

std::string TPluginLibrary::DisplayName() const { return std::filesystem::path(path_).filename().string(); }

ULONG TPluginLibrary::ReleasePlugIn() {
  IKXPlugIn* plugin = plugin_.Detach();
  return plugin ? plugin->Release() : 0;
}

}  // namespace kx::host
