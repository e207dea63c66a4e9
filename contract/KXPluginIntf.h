// The contract between the Kestrix host and a plug-in library: everything
// either side may rely on is in this header.
//
// The host loads the library, calls its one export RegisterPlugIn and from
// then on talks to the plug-in through IKXPlugIn; the plug-in calls the host
// back through the IKXInterface it receives in PluginInit. The calls come in
// this order:
//
//   1. RegisterPlugIn, then identity queries (GetID ... GetMinHostVersion)
//      in any order and number;
//   2. PluginInit once; the plug-in keeps the host interface until step 4;
//   3. any number of EventRaised and PluginConfigure;
//   4. BeforeUnload once: the plug-in releases the host interface, nothing
//      more is called, and the host's last Release destroys the plug-in.
//
// Strings are BSTRs (platform/text/bstr.h). Arguments stay owned by the
// caller. A string result goes into the caller's variable: the callee frees
// what the variable holds and stores a newly allocated string (StoreBstr).
//
// Calling convention: the platform's stdcall has no meaning on x86_64 Linux,
// where every function uses the one System V convention; the slot order of
// the interfaces (declaration order, IUnknown's three first) is what binds
// host and plug-in.
#pragma once

#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/text/bstr.h"

namespace kx {

// {B412B405-0578-4B99-BB06-368CDA0B2F8C}
inline constexpr IID IID_IKXInterface{0xB412B405, 0x0578, 0x4B99, {0xBB, 0x06, 0x36, 0x8C, 0xDA, 0x0B, 0x2F, 0x8C}};
// {959CD0D3-83FD-40F7-A75A-E5C6500B58DF}
inline constexpr IID IID_IKXPlugIn{0x959CD0D3, 0x83FD, 0x40F7, {0xA7, 0x5A, 0xE5, 0xC6, 0x50, 0x0B, 0x58, 0xDF}};

// Implemented by the host. Actions every host answers:
//   "GetPluginDir"  the folder of the plug-in's files, ending in '/'
//   "GetTempDir"    a folder for temporary files, ending in '/'
// Other actions come from user scripts and pass through unchanged.
//
// Notices a plug-in sends about a modeless window of its own that stays
// open after the call that showed it (PluginConfigure's manager window),
// with the plug-in's ID as parameters; the answer is not used:
//   "PluginWindowShown"   the window was shown
//   "PluginWindowClosed"  the user closed it (not sent when BeforeUnload
//                         destroys it)
// A host that runs an event loop only for such windows keeps it running
// while one is shown; any other host may ignore both, as any action it does
// not know.
inline constexpr std::string_view kWindowShownAction = "PluginWindowShown";
inline constexpr std::string_view kWindowClosedAction = "PluginWindowClosed";

class IKXInterface : public IUnknown {
 public:
  virtual void DoAction(BSTR action, BSTR parameters, BSTR* result) = 0;

 protected:
  ~IKXInterface() = default;
};

// Implemented by the plug-in.
class IKXPlugIn : public IUnknown {
 public:
  virtual void GetID(BSTR* result) = 0;           // a GUID in braces
  virtual void GetName(BSTR* result) = 0;         // display name
  virtual void GetVersion(BSTR* result) = 0;      // dotted numbers
  // "russian", "ukrainian" and "belarusian" (compared exactly) select the
  // Russian text, every other name the English one.
  virtual void GetDescription(BSTR language, BSTR* result) = 0;
  virtual void GetEmail(BSTR* result) = 0;
  virtual void GetHomepage(BSTR* result) = 0;
  virtual void GetLegalNotice(BSTR* result) = 0;
  virtual void GetMinHostVersion(BSTR* result) = 0;  // dotted numbers
  virtual void PluginInit(IKXInterface* host) = 0;
  virtual void PluginConfigure(BSTR parameters) = 0;
  virtual void BeforeUnload() = 0;
  // The plug-ins leave `result` as the host passed it.
  virtual void EventRaised(BSTR eventType, BSTR eventData, BSTR* result) = 0;

 protected:
  ~IKXPlugIn() = default;
};

// The export. `plugin` holds null or a reference; RegisterPlugIn releases
// it, creates the plug-in object and stores one reference to it, or null if
// anything fails. No exception leaves it.
using RegisterPlugInProc = void (*)(IKXPlugIn** plugin);
inline constexpr const char* kRegisterPlugInName = "RegisterPlugIn";

// Plug-in libraries are built with hidden visibility; the export is marked.
#define KX_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The body of a plug-in's RegisterPlugIn:
//
//   KX_PLUGIN_EXPORT void RegisterPlugIn(kx::IKXPlugIn** plugin) {
//     kx::RegisterPlugInWith(plugin, [] { return kx::ComPtr<kx::IKXPlugIn>(new TMyPlugIn); });
//   }
//
// `create` answers an owning pointer with Detach() (a ComPtr); whatever
// it, or the release of the old reference, throws becomes a stored null.
template <class Create>
void RegisterPlugInWith(IKXPlugIn** plugin, Create create) noexcept {
  if (!plugin) return;
  try {
    if (IKXPlugIn* old = *plugin) {
      *plugin = nullptr;
      old->Release();
    }
    *plugin = create().Detach();
  } catch (...) {
    *plugin = nullptr;
  }
}

}  // namespace kx
