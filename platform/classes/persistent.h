// TPersistent: an object that can copy its state from another. Assign asks
// the destination first and the source second (AssignTo), so either class
// may know how to copy the other; when neither does, EConvertError
// "Cannot assign a <source> to a <destination>".
#pragma once

#include "platform/objects/class_desc.h"

namespace kx {

class TPersistent : public TObject {
 public:
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // Copies the source's state into this object. Descendants override it
  // for the sources they understand and call this for the rest.
  virtual void Assign(const TPersistent& source);
  // As Assign, for a source that may be missing (a script's nil), which
  // no class can copy from.
  void AssignFrom(const TPersistent* source);

 protected:
  // The source's side of Assign: copies this object into `dest`, or
  // raises when it cannot.
  virtual void AssignTo(TPersistent& dest) const;
  // Raises the assignment error for copying `source` into this object.
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace kx
