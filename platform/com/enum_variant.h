// IEnumVARIANT: the enumerator a collection hands out for DISPID_NEWENUM,
// which For Each (and JScript's Enumerator) walk one value at a time.
#pragma once

#include <cstdint>

#include "platform/com/unknown.h"

namespace kx {

// The member of a collection that answers a new enumerator ("_NewEnum").
inline constexpr DISPID DISPID_NEWENUM = -4;

inline constexpr IID IID_IEnumVARIANT{0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IEnumVARIANT : public IUnknown {
 public:
  // Copies up to `count` values into `items`; S_FALSE when fewer were left.
  virtual HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

}  // namespace kx
