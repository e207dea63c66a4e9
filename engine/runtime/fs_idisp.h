// TfsOLEHelper: one member of an automation object held in a Variant,
// called through IDispatch. Its entries are one Variant parameter per
// argument written after the member.
#pragma once

#include "engine/runtime/fs_ihelpers.h"

namespace kx {

class TfsOLEHelper : public TfsCustomHelper {
 public:
  explicit TfsOLEHelper(std::string_view name) : TfsCustomHelper(name, fvtVariant, "") {}
  // Calls the member (a method, or a property get) with the parameters.
  Variant ReadValue() override;
  // Sets the member as a property, the parameters first, then `value`.
  void WriteValue(const Variant& value) override;

 private:
  Variant Invoke(std::uint16_t flags, const Variant* assigned);
};

// At most this many arguments go to one automation call.
inline constexpr std::size_t kMaxOleArgs = 64;

}  // namespace kx
