// Calls on an automation object through IDispatch, the way hosts and
// script engines make them, with what the object answered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/text/bstr.h"
#include "platform/variant/variant.h"

namespace kx::test {

inline DISPID IdOf(IDispatch* object, std::u16string_view name) {
  std::u16string text(name);
  const OLECHAR* names[] = {text.c_str()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << std::string(name.begin(), name.end());
  return id;
}

struct Outcome {
  HRESULT hr;
  Variant result;
  HRESULT scode;
  std::u16string description;
};

// Calls `name` with `args` in script order; `put` assigns the last of them.
inline Outcome Call(IDispatch* object, std::u16string_view name, std::vector<Variant> args, std::uint16_t flags) {
  std::vector<Variant> reversed(args.rbegin(), args.rend());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params;
  params.rgvarg = reversed.data();
  params.cArgs = static_cast<std::uint32_t>(reversed.size());
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  Outcome out{S_OK, {}, 0, {}};
  EXCEPINFO info;
  out.hr = object->Invoke(IdOf(object, name), IID_NULL, 0, flags, &params, &out.result, &info, nullptr);
  out.scode = info.scode;
  if (info.bstrDescription) out.description = std::u16string(BstrView(info.bstrDescription));
  ClearExcepInfo(info);
  return out;
}

inline constexpr std::uint16_t kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The run-time error number a failed call carries; 0 for a call that worked.
inline std::int32_t ErrorOf(const Outcome& out) {
  return out.hr == S_OK ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(out.scode) & 0xFFFFu);
}

}  // namespace kx::test
