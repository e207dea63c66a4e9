// Objects of the VBScript engine as automation objects: instances of
// script classes, and the library's own objects (Err, RegExp and its
// matches), so that scripts, hosts and the engine reach them all through
// IDispatch.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/enum_variant.h"
#include "platform/com/unknown.h"
#include "platform/scriptcontrol/vbscript/vbs_runtime.h"

namespace kx::vbs {

// The enumerator that host collections hand out for DISPID_NEWENUM (-4).
inline constexpr DISPID kDispidNewEnum = DISPID_NEWENUM;
using kx::IEnumVARIANT;
using kx::IID_IEnumVARIANT;

// Reference counting and IUnknown for the engine's objects.
class EngineObject : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // The name TypeName reports.
  virtual std::u16string TypeName() const = 0;

 protected:
  EngineObject() = default;
  virtual ~EngineObject() = default;
  // Called once when the last reference goes, before the object is freed.
  virtual void LastRelease() {}

 private:
  std::atomic<ULONG> refs_{0};
};

// An instance of a script class.
class ClassInstance final : public EngineObject {
 public:
  ClassInstance(Interpreter& interp, const ClassDef& cls);
  ~ClassInstance() override;

  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                 EXCEPINFO* info, std::uint32_t* argErr) override;
  std::u16string TypeName() const override { return cls_->name; }

  const ClassDef& Class() const { return *cls_; }
  Variant& Field(int index) { return fields_[static_cast<std::size_t>(index)]; }
  // The engine went away: calls fail from now on.
  void Orphan() { interp_ = nullptr; }

 protected:
  void LastRelease() override;

 private:
  Interpreter* interp_;  // non-owning; null once the engine is gone
  const ClassDef* cls_;
  std::vector<Variant> fields_;
};

// A library object whose members are a table of handlers.
class NativeObject : public EngineObject {
 public:
  struct Member {
    std::u16string_view name;  // lower case
    // Reads or calls (put is false) or writes (put is true, value last).
    std::function<Variant(std::span<Variant> args, bool put)> handler;
    bool isDefault = false;
    // A property without parameters: arguments go to the default member
    // of its value (`m.SubMatches(0)`).
    bool noArgs = false;
  };
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                 EXCEPINFO* info, std::uint32_t* argErr) override;

 protected:
  std::vector<Member> members_;
};

// A VbsError as the failure of an automation call, and back.
HRESULT ReportError(const VbsError& error, EXCEPINFO* info);
VbsError ErrorOfFailedCall(HRESULT hr, EXCEPINFO& info, std::u16string_view member);

// Library objects.
ComPtr<IDispatch> MakeErrObject(Interpreter& interp);
ComPtr<IDispatch> MakeRegExp();

}  // namespace kx::vbs
