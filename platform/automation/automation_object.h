// AutomationObject: an IDispatch whose members are a table of names,
// matched without regard to case. Each member answers calls and property
// reads; a member with a put handler also takes assignments. The member
// named "_NewEnum" answers DISPID_NEWENUM, so For Each can walk the object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/automation_error.h"
#include "platform/com/object_base.h"
#include "platform/variant/variant.h"

namespace kx::automation {

// The arguments of one call, in the order the script wrote them.
class CallArgs {
 public:
  CallArgs(std::vector<Variant> positional, const Variant* assigned)
      : positional_(std::move(positional)), assigned_(assigned) {}

  std::size_t Count() const { return positional_.size(); }
  // Whether argument `i` was given (an omitted one comes as a missing marker).
  bool Has(std::size_t i) const;
  // Argument `i`; error 449 when it was not given.
  const Variant& At(std::size_t i) const;
  std::u16string Text(std::size_t i) const;
  std::int32_t Long(std::size_t i, std::int32_t fallback) const;
  bool Bool(std::size_t i, bool fallback) const;
  // The value of a property assignment.
  const Variant& Assigned() const { return *assigned_; }

 private:
  std::vector<Variant> positional_;
  const Variant* assigned_;
};

class AutomationObject : public ComObject<IDispatch> {
 public:
  using Getter = std::function<Variant(const CallArgs&)>;
  using Setter = std::function<void(const CallArgs&)>;

  HRESULT GetTypeInfoCount(std::uint32_t* count) override;
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                 EXCEPINFO* info, std::uint32_t* argErr) override;

 protected:
  AutomationObject() = default;
  void* FindInterface(REFIID iid) override;

  // Adds a member; `put` makes it assignable (Let and Set alike).
  void Define(std::u16string_view name, Getter get, Setter put = {});
  // The member that answers DISPID_VALUE (the default property).
  void SetDefault(std::u16string_view name);

 private:
  struct Member {
    std::u16string folded;  // upper case
    Getter get;
    Setter put;
  };
  const Member* Find(DISPID id) const;

  std::vector<Member> members_;  // DISPID = index + 1
  DISPID default_ = DISPID_UNKNOWN;
};

}  // namespace kx::automation
