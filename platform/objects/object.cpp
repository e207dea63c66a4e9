/*
 * Ties an object to its descriptor through the virtual ClassType and to the handle table through
 * handle_, which stays 0 until Handle is first called.
 */
#include "platform/objects/object.h"

#include "platform/objects/handles.h"
#include "platform/objects/class_desc.h"

namespace kx {

TObject::~TObject() {
  // An object that never got a handle skips the table and its lock.
  if (handle_.load() != 0) ObjectTable::Instance().Withdraw(*this);
}

const ClassDesc& TObject::StaticClass() {
  static const ClassDesc desc("TObject", nullptr, [] { return new TObject(); });
  return desc;
}

const ClassDesc& TObject::ClassType() const { return StaticClass(); }

const std::string& TObject::ClassName() const { return ClassType().Name(); }

bool TObject::InheritsFrom(const ClassDesc& ancestor) const {
  return ClassType().InheritsFrom(ancestor);
}

ObjectHandle TObject::Handle() {
  // A handle already set is returned without locking; on 0, Register checks again under the lock.
  ObjectHandle h = handle_.load(std::memory_order_acquire);
  return h != 0 ? h : ObjectTable::Instance().Register(*this);
}

}  // namespace kx
