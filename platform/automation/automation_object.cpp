/*
 * Lets a script engine call C++ handlers by name through IDispatch. A derived class fills the
 * member table with Define; GetIDsOfNames then turns a name into its position plus one, and Invoke
 * turns that id back into the row, puts the arguments in script order and runs the handler. Ids
 * are positions, so rows must not be moved or removed once an id has been given out. Handlers
 * report errors by throwing, and Invoke translates the exceptions into results for the caller.
 */
#include "platform/automation/automation_object.h"

#include <exception>
#include <filesystem>
#include <new>

#include "platform/com/enum_variant.h"
#include "platform/exceptions.h"
#include "platform/text/widecase.h"

namespace kx::automation {

bool CallArgs::Has(std::size_t i) const {
  if (i >= positional_.size()) return false;
  const Variant& v = positional_[i];
  // An argument skipped in the middle still takes a place: in f(1, , 3) argument 1 is the missing
  // marker, so Has(1) is false and Has(2) is true.
  return !(v.Type() == varError && v.AsError() == DISP_E_PARAMNOTFOUND);
}

const Variant& CallArgs::At(std::size_t i) const {
  if (!Has(i)) Fail(err::kArgNotOptional);
  return positional_[i];
}

namespace {

// An object passed for a text stands for its default value, as a Folder
// passed to FolderExists stands for its path.
Variant DefaultValue(IDispatch* object) {
  if (!object) Fail(err::kObjectNotSet);
  DISPPARAMS none;
  Variant value;
  const HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
  // Only one step is followed: a default value that is itself an object counts as a type mismatch,
  // so chains of objects cannot loop.
  if (hr < 0 || value.IsDispatch()) Fail(err::kTypeMismatch);
  return value;
}

}  // namespace

std::u16string CallArgs::Text(std::size_t i) const {
  const Variant& v = At(i);
  if (v.IsDispatch()) return Variant(DefaultValue(v.AsDispatch())).ToOleStr();
  if (v.IsNull()) Fail(err::kTypeMismatch);
  return v.ToOleStr();
}

std::int32_t CallArgs::Long(std::size_t i, std::int32_t fallback) const {
  // The fallback stands in only for an omitted argument; a given value that does not convert
  // raises an error instead.
  return Has(i) ? At(i).ToInteger() : fallback;
}

bool CallArgs::Bool(std::size_t i, bool fallback) const { return Has(i) ? At(i).ToBoolean() : fallback; }

HRESULT AutomationObject::GetTypeInfoCount(std::uint32_t* count) {
  // Zero tells callers there is no type information, so they have to bind by name.
  if (count) *count = 0;
  return S_OK;
}

HRESULT AutomationObject::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

void* AutomationObject::FindInterface(REFIID iid) {
  return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

void AutomationObject::Define(std::u16string_view name, Getter get, Setter put) {
  members_.push_back({WideUpperCase(name), std::move(get), std::move(put)});
}

void AutomationObject::SetDefault(std::u16string_view name) {
  const std::u16string folded = WideUpperCase(name);
  // The member must already be defined; an unknown name leaves the default as it was.
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (members_[i].folded == folded) default_ = static_cast<DISPID>(i + 1);
}

HRESULT AutomationObject::GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID,
                                        DISPID* ids) {
  if (count < 1 || !names || !ids || !names[0]) return E_INVALIDARG;
  // Names after the first would be argument names; they stay marked unknown.
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const std::u16string folded = WideUpperCase(names[0]);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].folded != folded) continue;
    ids[0] = folded == u"_NEWENUM" ? DISPID_NEWENUM : static_cast<DISPID>(i + 1);
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // the members take no named arguments
  }
  return DISP_E_UNKNOWNNAME;
}

const AutomationObject::Member* AutomationObject::Find(DISPID id) const {
  if (id == DISPID_VALUE) id = default_;
  if (id == DISPID_NEWENUM) {
    for (const Member& m : members_)
      if (m.folded == u"_NEWENUM") return &m;
    return nullptr;
  }
  // Also catches an object without a default member: default_ is then DISPID_UNKNOWN, which is
  // negative. The sign is tested before the cast to an unsigned type.
  if (id < 1 || static_cast<std::size_t>(id) > members_.size()) return nullptr;
  return &members_[static_cast<std::size_t>(id - 1)];
}

HRESULT AutomationObject::Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params,
                                 Variant* result, EXCEPINFO* info, std::uint32_t*) {
  const Member* member = Find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  if (put && !member->put) return DISP_E_MEMBERNOTFOUND;
  const std::uint32_t argCount = params ? params->cArgs : 0;
  const std::uint32_t named = params ? params->cNamedArgs : 0;
  // An assignment must carry exactly one named argument, the value itself; other calls must carry
  // none.
  if (put ? (named != 1 || argCount < 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) : named != 0)
    return DISP_E_NONAMEDARGS;
  // rgvarg holds the arguments last first; the assigned value comes first of all.
  std::vector<Variant> positional;
  // For d.Item("k") = 5, rgvarg is {5, "k"} with one named argument: the loop takes "k" and stops
  // before the 5. For f(1, 2) it is {2, 1}, and the loop restores 1, 2.
  for (std::uint32_t i = argCount; i > named; --i) positional.push_back(params->rgvarg[i - 1].Deref());
  // Points into the caller's arguments, so a handler that keeps the value must copy it.
  const Variant* assigned = put ? &params->rgvarg[0].Deref() : nullptr;
  CallArgs args(std::move(positional), assigned);
  // Specific handlers come first: bad_alloc and filesystem_error derive from std::exception and
  // would otherwise be reported as error 5.
  try {
    if (put) {
      member->put(args);
    } else {
      Variant value = member->get(args);
      if (result) *result = std::move(value);
    }
    return S_OK;
  } catch (const AutomationError& e) {
    return ReportError(e.number, info);
  } catch (const std::bad_alloc&) {
    return ReportError(err::kOutOfMemory, info);
  } catch (const Exception&) {  // a value that does not convert to what the member takes
    return ReportError(err::kTypeMismatch, info);
  } catch (const std::filesystem::filesystem_error&) {
    return ReportError(err::kPermissionDenied, info);
  } catch (const std::exception&) {  // nothing else may cross into the calling engine
    return ReportError(err::kInvalidCall, info);
  }
}

}  // namespace kx::automation
