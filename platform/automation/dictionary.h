// Scripting.Dictionary: items by key, in the order they were added. Keys
// are strings (compared by CompareMode: 0 binary, 1 text, 2 like text),
// numbers (equal values are one key, whatever their type), objects (by
// identity), Empty or Null.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"

namespace kx::automation {

ComPtr<IDispatch> MakeDictionary();

}  // namespace kx::automation
