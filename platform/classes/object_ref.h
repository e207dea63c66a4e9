// ObjectRef: how a list remembers an object that it holds without owning
// it. It keeps the object's handle rather than its address, so an entry
// whose object was freed elsewhere (a script may free anything it put into
// a list) raises a clear error when it is used instead of handing out a
// dangling pointer, and a new object that happens to get the old address
// is never taken for the old one.
#pragma once

#include "platform/objects/handles.h"

namespace kx {

class ObjectRef {
 public:
  ObjectRef() = default;
  // Registers the object's handle when it has none yet; null is "none".
  explicit ObjectRef(TObject* object) : handle_(HandleOf(object)) {}

  // The object, null for none; raises EAccessViolation when it is gone.
  TObject* Get() const { return ObjectOf(handle_); }
  // The object, or null when there is none or it is gone.
  TObject* Live() const;
  // True when this refers to `object` (null matches "none").
  bool Is(TObject* object) const { return handle_ == HandleOf(object); }

  // The handle as stored, without looking the object up: what a script
  // gets back for an entry, live or not.
  ObjectHandle Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

 private:
  ObjectHandle handle_ = 0;
};

}  // namespace kx
