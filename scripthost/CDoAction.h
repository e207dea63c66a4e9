// TKX: the object a script sees as "KX". Its one member DoAction(action,
// parameters) passes both texts to the host's DoAction and gives the
// host's answer back to the script. It has no type information: the script
// control finds the member through GetIDsOfNames and calls it through
// Invoke.
#pragma once

#include "platform/com/object_base.h"
#include "scripthost/PluginContext.h"

namespace kx::tambrel {

class TKX final : public ComObject<IDispatch> {
 public:
  // The only member's identifier.
  static constexpr DISPID kDoActionId = 1;

  // `context` must outlive the object (the plug-in frees every script
  // control, and with it every TKX, before it lets go of the host).
  explicit TKX(const TPluginContext& context) : context_(&context) {}

  HRESULT GetTypeInfoCount(std::uint32_t* count) override;
  HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count, LCID lcid,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

 private:
  void* FindInterface(REFIID iid) override;

  const TPluginContext* context_;  // not owned
};

}  // namespace kx::tambrel
