// Echo: the smallest useful plug-in. It greets the host when it starts and
// hands every event back as a host call of the same name, so
//   kxhost --event Hello world libechoplugin.so
// prints "DoAction<TAB>Hello<TAB>world".
#include <string>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/bstr.h"

namespace {

using namespace kx;

class EchoPlugIn final : public ComObject<IKXPlugIn> {
 public:
  void GetID(BSTR* r) override { StoreBstr(r, u"{0E9C3B57-2D1A-4C8F-9B6E-5A7D4F3C2B10}"); }
  void GetName(BSTR* r) override { StoreBstr(r, u"Echo"); }
  void GetVersion(BSTR* r) override { StoreBstr(r, u"1.0"); }
  void GetDescription(BSTR, BSTR* r) override { StoreBstr(r, u"Hands every event back to the host"); }
  void GetEmail(BSTR* r) override { StoreBstr(r, u""); }
  void GetHomepage(BSTR* r) override { StoreBstr(r, u""); }
  void GetLegalNotice(BSTR* r) override { StoreBstr(r, u"Public domain."); }
  void GetMinHostVersion(BSTR* r) override { StoreBstr(r, u"5.0.2"); }

  void PluginInit(IKXInterface* host) override {
    host_ = ComPtr<IKXInterface>(host);
    Call(u"Log", u"Echo started");
  }
  void PluginConfigure(BSTR) override {}
  void BeforeUnload() override { host_.Reset(); }  // the host interface goes back now

  void EventRaised(BSTR eventType, BSTR eventData, BSTR*) override {
    Call(BstrView(eventType), BstrView(eventData));
  }

 private:
  // The interfaces QueryInterface hands out besides IUnknown.
  void* FindInterface(REFIID iid) override {
    return iid == IID_IKXPlugIn ? static_cast<IKXPlugIn*>(this) : nullptr;
  }

  void Call(std::u16string_view action, std::u16string_view parameters) {
    if (!host_) return;
    const BStr a(action), p(parameters);
    BStr answer;  // freed when it goes
    host_->DoAction(a.Get(), p.Get(), answer.Out());
  }

  ComPtr<IKXInterface> host_;
};

}  // namespace

KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
  kx::RegisterPlugInWith(plugin, [] { return kx::ComPtr<kx::IKXPlugIn>(new EchoPlugIn); });
}
