/*
 * Calls, reads or sets a member of an automation object by its name. ReadValue and WriteValue
 * differ in the flags and the assigned value they pass; Invoke does the work: it takes the object
 * from the parent's value, asks it for the member's id, lays out the arguments and makes the call.
 * A failure code from either call to the object goes to RaiseOleError, which turns it and the
 * object's error strings into an EOleError.
 */
#include "engine/runtime/fs_idisp.h"

#include <cstdio>
#include <vector>

#include "engine/runtime/fs_imessages.h"
#include "platform/com/sys_error.h"
#include "platform/com/unknown.h"
#include "platform/exceptions.h"
#include "platform/text/codepage.h"

namespace kx {

namespace {

// The user's default locale: names are resolved as the thread's locale
// would resolve them.
constexpr LCID kUserDefaultLocale = 0x0400;

// "OLE error 80020009: Name: Exception occurred" and what the object said.
[[noreturn]] void RaiseOleError(HRESULT code, const std::string& member, EXCEPINFO& info) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(code));
  std::string text = std::string(runtime::msg::kOleError) + hex + ": " + member + ": " + SysErrorMessage(code);
  if (info.bstrSource) text.append(runtime::msg::kOleSource).append(WideToAnsi(info.bstrSource));
  if (info.bstrDescription) text.append(runtime::msg::kOleDescription).append(WideToAnsi(info.bstrDescription));
  if (info.bstrHelpFile) text.append(runtime::msg::kOleHelpFile).append(WideToAnsi(info.bstrHelpFile));
  // The strings are already copied into text, so they can be cleared before the throw leaves this
  // function.
  ClearExcepInfo(info);
  throw EOleError(text);
}

}  // namespace

Variant TfsOLEHelper::Invoke(std::uint16_t flags, const Variant* assigned) {
  IDispatch* object = ParentValue().ToDispatch();
  if (!object) throw EOleError(std::string(runtime::msg::kOleError) + "00000000: " + Name() + ": " +
                               SysErrorMessage(E_POINTER));
  std::u16string wideName = AnsiToWide(Name());
  const OLECHAR* names[] = {wideName.c_str()};
  DISPID id = DISPID_UNKNOWN;
  EXCEPINFO info;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, kUserDefaultLocale, &id);
  if (Failed(hr)) RaiseOleError(hr, Name(), info);

  // Arguments go last first; a property put's value comes first of all.
  const std::size_t count = Count() + (assigned ? 1 : 0);
  if (count > kMaxOleArgs) throw EOleError(runtime::msg::kOleTooManyArgs);
  std::vector<Variant> args(count);
  std::size_t at = 0;
  if (assigned) args[at++] = *assigned;
  // With parameters p0, p1 and an assigned v, args becomes v, p1, p0; a read with the same
  // parameters gives p1, p0.
  for (std::size_t i = Count(); i-- > 0;) args[at++] = Item(i)->Value();
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params;
  params.rgvarg = args.empty() ? nullptr : args.data();
  params.cArgs = static_cast<std::uint32_t>(count);
  if (assigned) {
    // COM expects the new value of a property put as a named argument with this id, and named
    // arguments lead rgvarg, which is why the value took slot 0.
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  Variant result;
  const bool wantResult = !assigned && NeedResult();
  hr = object->Invoke(id, IID_NULL, kUserDefaultLocale, flags, &params,
                      wantResult ? &result : nullptr, &info, nullptr);
  if (Failed(hr)) RaiseOleError(hr, Name(), info);
  ClearExcepInfo(info);
  return result;
}

Variant TfsOLEHelper::ReadValue() {
  return Invoke(NeedResult() ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_METHOD, nullptr);
}

void TfsOLEHelper::WriteValue(const Variant& value) { Invoke(DISPATCH_PROPERTYPUT, &value); }

}  // namespace kx
