// An enumerator over a list of values taken when it was made: what the
// automation collections answer for DISPID_NEWENUM.
#pragma once

#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/enum_variant.h"
#include "platform/variant/variant.h"

namespace kx::automation {

// The enumerator as a Variant holding its IUnknown, ready to return from _NewEnum.
Variant MakeValueEnum(std::vector<Variant> values);

}  // namespace kx::automation
