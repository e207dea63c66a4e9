// IUnknown and IDispatch: the reference-counted interfaces that the host
// contract, the script control and the engine's automation members use.
//
// Interfaces are classes of pure virtual functions only, without a virtual
// destructor, so their slots sit in declaration order: the host contract
// relies on that order. An object is destroyed by its last Release.
#pragma once

#include <cstdint>

#include "platform/com/types.h"
#include "platform/text/bstr.h"

namespace kx {

class Variant;  // platform/variant/variant.h
struct ITypeInfo;  // type libraries are not supported; GetTypeInfo answers E_NOTIMPL

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  // objects die through Release, never through delete
};

// Arguments of IDispatch::Invoke. `rgvarg` holds the arguments in reverse
// order (the last argument first); the first `cNamedArgs` of them are named by
// `rgdispidNamedArgs` (DISPID_PROPERTYPUT for the value of a property put).
struct DISPPARAMS {
  Variant* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  std::uint32_t cArgs = 0;
  std::uint32_t cNamedArgs = 0;
};

// What an object tells its caller when Invoke answers DISP_E_EXCEPTION.
// The strings belong to the caller once filled in.
struct EXCEPINFO {
  std::uint16_t wCode = 0;
  std::uint16_t wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  std::uint32_t dwHelpContext = 0;
  void* pvReserved = nullptr;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
  HRESULT scode = 0;
};

// Frees the strings of an EXCEPINFO and resets it.
void ClearExcepInfo(EXCEPINFO& info);

class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) = 0;
  // Resolves `count` names (the member first, then named arguments) to ids.
  virtual HRESULT GetIDsOfNames(REFIID iid, const OLECHAR* const* names, std::uint32_t count,
                                LCID lcid, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID lcid, std::uint16_t flags,
                         DISPPARAMS* params, Variant* result, EXCEPINFO* excepInfo,
                         std::uint32_t* argErr) = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace kx
