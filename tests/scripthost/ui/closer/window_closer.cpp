// A plug-in for tests that run a windowed plug-in through kxhost. Loaded
// after that plug-in into the same host, it stands in for the user: on the
// event "CloseWindows" it closes every visible top-level window of the
// process's Qt application through its window, as the close box does. The
// close is posted to Qt's event queue, so it happens only when the host's
// loop runs Qt's events: a window that closes shows a live one. It never
// creates the application and opens no window of its own.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"

namespace {

using namespace kx;

class TWindowCloser final : public ComObject<IKXPlugIn> {
 public:
  void GetID(BSTR* r) override { StoreBstr(r, u"{6A0E3C55-2B7D-4C1F-9E84-3F5A1D0C7B92}"); }
  void GetName(BSTR* r) override { StoreBstr(r, u"window closer"); }
  void GetVersion(BSTR* r) override { StoreBstr(r, u"1.0"); }
  void GetDescription(BSTR, BSTR* r) override { StoreBstr(r, u"Closes the windows of the process on request"); }
  void GetEmail(BSTR* r) override { StoreBstr(r, u"tests@example.org"); }
  void GetHomepage(BSTR* r) override { StoreBstr(r, u"none"); }
  void GetLegalNotice(BSTR* r) override { StoreBstr(r, u"For tests only."); }
  void GetMinHostVersion(BSTR* r) override { StoreBstr(r, u"1.0"); }
  void PluginInit(IKXInterface*) override {}
  void PluginConfigure(BSTR) override {}
  void BeforeUnload() override {}

  void EventRaised(BSTR eventType, BSTR, BSTR*) override {
    if (BstrView(eventType) != u"CloseWindows" || !qApp) return;
    QTimer::singleShot(0, qApp, [] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowHandle()) widget->windowHandle()->close();
    });
  }

 private:
  void* FindInterface(REFIID iid) override {
    return iid == IID_IKXPlugIn ? static_cast<IKXPlugIn*>(this) : nullptr;
  }
};

}  // namespace

KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
  kx::RegisterPlugInWith(plugin, [] { return kx::ComPtr<kx::IKXPlugIn>(new TWindowCloser); });
}
