// TKXTestPlugIn: what the host sees of morvane. PluginInit reads
// Plugins/script.txt into a new script object and starts the script
// worker, which parses, compiles and runs it; EventRaised queues each host event for the script's
// EventRaised; BeforeUnload lets the worker finish (within a time limit,
// then stops the script) and only then frees the script object. The
// script reaches the host through its registered function DoAction.
#pragma once

#include <memory>
#include <string>

#include "contract/KXPluginIntf.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "pascalplugin/ScriptWorker.h"
#include "platform/com/object_base.h"

namespace kx::morvane {

class TKXTestPlugIn final : public ComObject<IKXPlugIn> {
 public:
  TKXTestPlugIn() = default;
  ~TKXTestPlugIn() override;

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
  // Builds the script object and reads the script's text; leaves the
  // object null (with the reason in `failure`) when that fails.
  void LoadScript(std::string& text, std::string& failure);
  // The script's DoAction: the call-back of the registered function.
  Variant DoAction(const std::string& methodName, Variant& args);
  // Ends the worker and frees the script object (BeforeUnload, and the
  // destructor for a host that never called it).
  void Shutdown();

  ComPtr<IKXInterface> host_;  // from PluginInit to BeforeUnload
  // Declared before the worker, which uses it: the worker goes first.
  std::unique_ptr<TfsScript> script_;
  std::unique_ptr<TScriptWorker> worker_;
};

}  // namespace kx::morvane
