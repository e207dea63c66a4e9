// TObject: the root of every native class that scripts can see. It knows
// its class descriptor and hands out the 32-bit handle under which scripts
// hold it (platform/objects/handles.h): a script value never carries an
// address.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace kx {

class ClassDesc;

using ObjectHandle = std::int32_t;  // 0 is nil

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // Withdraws the handle, so a script that still holds it gets an error
  // instead of a dangling object.
  virtual ~TObject();

  // The descriptor of the object's most derived class.
  virtual const ClassDesc& ClassType() const;
  static const ClassDesc& StaticClass();

  const std::string& ClassName() const;
  bool InheritsFrom(const ClassDesc& ancestor) const;

  // The handle naming this object; registered on first request.
  ObjectHandle Handle();

 private:
  friend class ObjectTable;
  std::atomic<ObjectHandle> handle_{0};
};

}  // namespace kx
