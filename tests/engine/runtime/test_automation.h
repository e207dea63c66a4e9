// An automation object for tests: a method Add, a property Name and a
// member Fail that reports an exception; it records how it was called.
#pragma once

#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/codepage.h"
#include "platform/variant/variant.h"

namespace kx::testing {

// An automation object with a method Add, a property Name and a member
// Fail that reports an exception; it records how it was called.
class TestAutomation final : public ComObject<IDispatch> {
 public:
  static ComPtr<TestAutomation> Create() { return ComPtr<TestAutomation>(new TestAutomation()); }

  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t, LCID,
                        DISPID* ids) override {
    std::string name = WideToAnsi(std::u16string_view(names[0]));
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (name == kNames[i]) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* info, std::uint32_t*) override {
    lastFlags = flags;
    lastHadResult = result != nullptr;
    lastArgs.assign(params->rgvarg, params->rgvarg + params->cArgs);
    lastNamed = params->cNamedArgs == 1 ? params->rgdispidNamedArgs[0] : 0;
    switch (member) {
      case 1:  // Add(a, b) = a * 10 + b: the order of the arguments shows
        if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        if (result) *result = Variant(params->rgvarg[1].ToInteger() * 10 + params->rgvarg[0].ToInteger());
        return S_OK;
      case 2:  // Name
        if (flags & DISPATCH_PROPERTYPUT) {
          name = params->rgvarg[0].ToString();
        } else if (result) {
          *result = Variant(name);
        }
        return S_OK;
      default:  // Fail
        info->bstrSource = SysAllocString(u"TestServer");
        info->bstrDescription = SysAllocString(u"it broke");
        return DISP_E_EXCEPTION;
    }
  }

  std::uint16_t lastFlags = 0;
  bool lastHadResult = false;
  std::vector<Variant> lastArgs;
  DISPID lastNamed = 0;
  std::string name = "initial";

 private:
  TestAutomation() = default;
  void* FindInterface(REFIID iid) override {
    return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
  static constexpr const char* kNames[] = {"Add", "Name", "Fail"};
};

}  // namespace kx::testing
