// A small plug-in that implements the host contract, for testing kxhost end
// to end; it doubles as the shortest example of a plug-in.
//
// It writes one line per call it receives to the file named by
// KX_TESTPLUGIN_LOG (standard error, after "testplugin: ", when unset):
// "<instance> <call>", with "ORDER " in front of a call that the contract's
// order forbids at that point.
//
// Events it understands (every other event comes back as DoAction(type, data)):
//   throw       TEXT    throws kx::Exception(TEXT)
//   throw-std   TEXT    throws std::runtime_error(TEXT)
//   throw-other any     throws an int
//   ask         A\tP    calls DoAction(A, P), then DoAction("Answer", answer)
//   ansi        TEXT    DoAction("Ansi", TEXT through the 8-bit code page)
//   result      TEXT    stores TEXT as EventRaised's result
//   close-window any    sends the notice "PluginWindowClosed" with its ID
//
// With KX_TESTPLUGIN_WINDOW set, PluginConfigure sends "PluginWindowShown"
// with its ID, as a plug-in that opens a modeless window does.
//
// KX_TESTPLUGIN_FAULT makes it break the contract on purpose:
//   register-null   RegisterPlugIn stores null
//   keep-host       BeforeUnload keeps the host interface
//   keep-self       the object keeps a reference to itself
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/exceptions.h"
#include "platform/text/codepage.h"

namespace {

using namespace kx;

bool Fault(const char* name) {
  const char* fault = std::getenv("KX_TESTPLUGIN_FAULT");
  return fault && std::string(fault) == name;
}

void Log(int instance, const std::string& line) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const char* path = std::getenv("KX_TESTPLUGIN_LOG");
  std::FILE* out = path ? std::fopen(path, "a") : stderr;
  if (!out) return;
  std::fprintf(out, "%s%d %s\n", out == stderr ? "testplugin: " : "", instance, line.c_str());
  if (out != stderr) std::fclose(out);
}

std::atomic<int> instances{0};

class TKXTestPlugIn final : public ComObject<IKXPlugIn> {
 public:
  TKXTestPlugIn() : instance_(++instances) {
    Log(instance_, "RegisterPlugIn");
    if (Fault("keep-self")) AddRef();
  }
  ~TKXTestPlugIn() override { Log(instance_, "Destroyed"); }

  static constexpr std::u16string_view kId = u"{4F1C2A7E-9B3D-4E6A-8C51-0D2E7F9A1B36}";

  void GetID(BSTR* r) override { Identity("GetID", r, kId); }
  void GetName(BSTR* r) override { Identity("GetName", r, u"kxhost test plug-in"); }
  void GetVersion(BSTR* r) override { Identity("GetVersion", r, u"1.2.3"); }
  void GetDescription(BSTR language, BSTR* r) override {
    const std::u16string_view name = BstrView(language);
    const bool russian = name == u"russian" || name == u"ukrainian" || name == u"belarusian";
    Identity("GetDescription", r, russian ? u"Тестовый модуль для kxhost" : u"Test plug-in for kxhost");
  }
  void GetEmail(BSTR* r) override { Identity("GetEmail", r, u"tests@example.org"); }
  void GetHomepage(BSTR* r) override { Identity("GetHomepage", r, u"https://example.org/kxhost"); }
  // Two lines and a tab, so that callers must escape what they print.
  void GetLegalNotice(BSTR* r) override { Identity("GetLegalNotice", r, u"Free to use.\nNo\twarranty."); }
  void GetMinHostVersion(BSTR* r) override { Identity("GetMinHostVersion", r, u"1.0"); }

  void PluginInit(IKXInterface* host) override {
    Call("PluginInit", !initialized_ && !unloaded_);
    initialized_ = true;
    host_ = ComPtr<IKXInterface>(host);
    Tell(u"PluginDir", Ask(u"GetPluginDir", u""));
    Tell(u"TempDir", Ask(u"GetTempDir", u""));
  }

  void PluginConfigure(BSTR) override {
    Call("PluginConfigure", Running());
    if (std::getenv("KX_TESTPLUGIN_WINDOW")) Ask(Utf8ToWide(kWindowShownAction), kId);
  }

  void BeforeUnload() override {
    Call("BeforeUnload", Running());
    unloaded_ = true;
    if (!Fault("keep-host")) host_.Reset();
  }

  void EventRaised(BSTR eventType, BSTR eventData, BSTR* result) override {
    const std::u16string_view type = BstrView(eventType);
    const std::u16string_view data = BstrView(eventData);
    Call("EventRaised " + WideToUtf8(type), Running());
    if (type == u"throw") throw Exception(WideToUtf8(data));
    if (type == u"throw-std") throw std::runtime_error(WideToUtf8(data));
    if (type == u"throw-other") throw 42;
    if (type == u"result") return StoreBstr(result, data);
    if (type == u"close-window") return static_cast<void>(Ask(Utf8ToWide(kWindowClosedAction), kId));
    if (type == u"ansi") return Tell(u"Ansi", AnsiToWide(WideToAnsi(data)));
    if (type == u"ask") {
      const auto tab = data.find(u'\t');
      const std::u16string_view params = tab == data.npos ? u"" : data.substr(tab + 1);
      return Tell(u"Answer", Ask(data.substr(0, tab), params));
    }
    Ask(type, data);
  }

 private:
  void* FindInterface(REFIID iid) override {
    return iid == IID_IKXPlugIn ? static_cast<IKXPlugIn*>(this) : nullptr;
  }

  bool Running() const { return initialized_ && !unloaded_; }

  void Call(const std::string& name, bool allowed) { Log(instance_, (allowed ? "" : "ORDER ") + name); }

  void Identity(const char* name, BSTR* result, std::u16string_view value) {
    Call(name, !unloaded_);
    StoreBstr(result, value);
  }

  std::u16string Ask(std::u16string_view action, std::u16string_view params) {
    if (!host_) return {};
    const BStr a(action), p(params);
    BStr answer;
    host_->DoAction(a.Get(), p.Get(), answer.Out());
    return std::u16string(answer.View());
  }
  void Tell(std::u16string_view action, std::u16string_view params) { Ask(action, params); }

  const int instance_;
  bool initialized_ = false;
  bool unloaded_ = false;
  ComPtr<IKXInterface> host_;
};

}  // namespace

KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
  kx::RegisterPlugInWith(plugin, []() -> kx::ComPtr<kx::IKXPlugIn> {
    if (Fault("register-null")) return {};
    return kx::ComPtr<kx::IKXPlugIn>(new TKXTestPlugIn);
  });
}
