// The table of live native objects. Script values hold objects as 32-bit
// handles (a Variant integer cannot carry a 64-bit address); the table maps
// a handle back to its object and refuses handles of objects that are gone
// or of the wrong class, so a stale or forged handle never touches memory.
//
// Handles are handed out in increasing order and never reused, so a handle
// of a freed object stays invalid even after new objects appear. 0 is nil.
// The table is shared by every thread and locks itself.
#pragma once

#include <mutex>
#include <unordered_map>

#include "platform/objects/object.h"

namespace kx {

class ClassDesc;

class ObjectTable {
 public:
  static ObjectTable& Instance();
  // For a library that holds the table, when it is unloaded: frees the
  // table if no object is registered any more, so reloading the library
  // leaves nothing behind. Nothing may use the table afterwards.
  static void ReleaseUnused();

  // The object's handle, registering it first when it has none.
  ObjectHandle Register(TObject& object);
  // Forgets the object's handle (its destructor calls this).
  void Withdraw(TObject& object);

  // The object of `handle`: null for 0; raises EAccessViolation when no
  // live object has the handle.
  TObject* Find(ObjectHandle handle) const;
  // As Find, and raises EInvalidCast when the object is not of class
  // `expected` or a descendant.
  TObject* Find(ObjectHandle handle, const ClassDesc& expected) const;

  std::size_t LiveCount() const;

 private:
  ObjectTable() = default;
  // The one table, or null once ReleaseUnused freed it.
  static ObjectTable*& TablePointer();

  mutable std::mutex lock_;
  std::unordered_map<ObjectHandle, TObject*> live_;
  ObjectHandle next_ = 1;
};

// Conveniences over the one table.
inline ObjectHandle HandleOf(TObject* object) { return object ? object->Handle() : 0; }
inline TObject* ObjectOf(ObjectHandle handle) { return ObjectTable::Instance().Find(handle); }

}  // namespace kx
