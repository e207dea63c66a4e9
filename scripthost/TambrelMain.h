// TKXTestPlugIn: what the host sees of Tambrel. It answers the identity
// queries and turns PluginInit, PluginConfigure, EventRaised and
// BeforeUnload into work for the registry, the log and the manager window.
// The library's one export, RegisterPlugIn, creates it.
#pragma once

#include <memory>

#include "contract/KXPluginIntf.h"
#include "platform/com/object_base.h"
#include "scripthost/ManagerWindow.h"

namespace kx::tambrel {

class TKXTestPlugIn final : public ComObject<IKXPlugIn> {
 public:
  TKXTestPlugIn() = default;

  void GetID(BSTR* result) override;
  void GetName(BSTR* result) override;
  void GetVersion(BSTR* result) override;
  void GetDescription(BSTR language, BSTR* result) override;
  void GetEmail(BSTR* result) override;
  void GetHomepage(BSTR* result) override;
  void GetLegalNotice(BSTR* result) override;
  void GetMinHostVersion(BSTR* result) override;
  void PluginInit(IKXInterface* host) override;
  void PluginConfigure(BSTR parameters) override;
  void BeforeUnload() override;
  void EventRaised(BSTR eventType, BSTR eventData, BSTR* result) override;

 private:
  void* FindInterface(REFIID iid) override;

  std::unique_ptr<IManagerWindow> window_;  // from PluginInit to BeforeUnload
};

}  // namespace kx::tambrel
