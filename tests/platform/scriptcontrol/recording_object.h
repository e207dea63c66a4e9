// RecordingObject: a host object for the script control tests. It answers
// a fixed set of member names ignoring ASCII case (as the plug-in's host
// object does), records every GetIDsOfNames and Invoke exactly as it
// receives them, and lets each test decide what a call answers.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/object_base.h"
#include "platform/com/com_ptr.h"
#include "platform/variant/variant.h"

namespace kx::test {

class RecordingObject final : public ComObject<IDispatch> {
 public:
  struct Call {
    DISPID member;
    std::uint16_t flags;
    std::vector<Variant> args;  // as passed: the script's last argument first
    std::vector<DISPID> named;
    bool wantsResult;
  };
  using Handler = std::function<HRESULT(const Call&, Variant* result, EXCEPINFO* info)>;

  static constexpr DISPID kDoAction = 1, kProp = 2, kChild = 3;

  static ComPtr<RecordingObject> Create() { return ComPtr<RecordingObject>(new RecordingObject); }

  std::vector<std::u16string> lookups;
  std::vector<Call> calls;
  // Answers Invoke; by default every call succeeds with the text "answer".
  Handler onInvoke = [](const Call&, Variant* result, EXCEPINFO*) {
    if (result) *result = Variant(u"answer");
    return S_OK;
  };

  // The references held on this object right now.
  ULONG RefCount() {
    AddRef();
    return Release();
  }

  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID,
                        DISPID* ids) override {
    for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count != 1) return DISP_E_UNKNOWNNAME;
    lookups.emplace_back(names[0]);
    for (const auto& [name, id] : kMembers) {
      if (SameIgnoringCase(names[0], name)) {
        ids[0] = id;
        return S_OK;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* info, std::uint32_t*) override {
    Call call{member, flags, {}, {}, result != nullptr};
    for (std::uint32_t i = 0; i < params->cArgs; ++i) call.args.push_back(params->rgvarg[i]);
    for (std::uint32_t i = 0; i < params->cNamedArgs; ++i) call.named.push_back(params->rgdispidNamedArgs[i]);
    calls.push_back(call);
    return onInvoke(calls.back(), result, info);
  }

 private:
  RecordingObject() = default;
  void* FindInterface(REFIID iid) override {
    return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }

  static bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (up(a[i]) != up(b[i])) return false;
    return true;
  }

  static constexpr std::array<std::pair<std::u16string_view, DISPID>, 3> kMembers{{
      {u"DoAction", kDoAction}, {u"Prop", kProp}, {u"Child", kChild}}};
};

}  // namespace kx::test
