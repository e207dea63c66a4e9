#include "platform/classes/object_ref.h"

#include "platform/exceptions.h"

namespace kx {

TObject* ObjectRef::Live() const {
  // The table reports a missing object only by raising; this is the one
  // place that turns that into "gone".
  try {
    return Get();
  } catch (const EAccessViolation&) {
    return nullptr;
  }
}

}  // namespace kx
