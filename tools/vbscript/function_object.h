// FunctionObject: a host object whose members are C++ functions, for the
// tools and tests that drive the script control: each member answers any
// call (method or property read) with its function, arguments in script
// order. Names match ignoring ASCII case.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/widecase.h"
#include "platform/variant/variant.h"

namespace kx::tools {

class FunctionObject final : public ComObject<IDispatch> {
 public:
  // Gets the arguments as passed (by reference for script variables) in
  // script order; `flags` is what Invoke was called with.
  using Function = std::function<Variant(std::span<Variant> args, std::uint16_t flags)>;

  static ComPtr<FunctionObject> Create() { return ComPtr<FunctionObject>(new FunctionObject); }

  void Add(std::u16string name, Function function) { members_.emplace_back(std::move(name), std::move(function)); }

  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override {
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count != 1) return DISP_E_UNKNOWNNAME;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (WideSameTextAscii(members_[i].first, names[0])) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                 std::uint32_t*) override {
    if (member < 1 || static_cast<std::size_t>(member) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    std::vector<Variant> args;
    for (std::uint32_t i = params->cArgs; i-- > 0;) args.push_back(params->rgvarg[i]);
    try {
      Variant value = members_[static_cast<std::size_t>(member) - 1].second(args, flags);
      for (std::uint32_t i = 0; i < params->cArgs; ++i) {
        // Functions may have written into by-reference arguments.
        if (params->rgvarg[i].IsByRef()) params->rgvarg[i].SetByRef(args[params->cArgs - 1 - i].Deref());
      }
      if (result) *result = std::move(value);
      return S_OK;
    } catch (HRESULT hr) {
      if (info) info->scode = hr;
      return DISP_E_EXCEPTION;
    }
  }

 private:
  FunctionObject() = default;
  void* FindInterface(REFIID iid) override { return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr; }

  std::vector<std::pair<std::u16string, Function>> members_;
};

}  // namespace kx::tools
