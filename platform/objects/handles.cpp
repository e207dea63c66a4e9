/*
 * Maps handles to live objects under one mutex. An object enters through Register when its handle
 * is first asked for and leaves through Withdraw; Find resolves a handle in between. The first
 * object gets 1; once it is withdrawn, Find(1) throws, since next_ only grows.
 */
#include "platform/objects/handles.h"

#include <string>

#include "platform/exceptions.h"
#include "platform/objects/class_desc.h"
#include "platform/objects/objects_messages.h"
#include "platform/text/message_format.h"

namespace kx {

ObjectTable*& ObjectTable::TablePointer() {
  // Never destroyed on its own: objects freed during static destruction
  // still withdraw.
  static ObjectTable* table = new ObjectTable();
  return table;
}

ObjectTable& ObjectTable::Instance() { return *TablePointer(); }

void ObjectTable::ReleaseUnused() {
  ObjectTable*& table = TablePointer();
  // LiveCount has released the mutex by the time the table holding it is deleted.
  if (table && table->LiveCount() == 0) {
    delete table;
    table = nullptr;
  }
}

ObjectHandle ObjectTable::Register(TObject& object) {
  std::lock_guard<std::mutex> guard(lock_);
  ObjectHandle h = object.handle_.load(std::memory_order_relaxed);
  // Two threads may both have read 0 before calling; the second to take the lock gets the first
  // one's handle.
  if (h != 0) return h;
  h = next_++;
  live_.emplace(h, &object);
  // Stored after the insertion, so if emplace throws the object still counts as unregistered.
  object.handle_.store(h, std::memory_order_release);
  return h;
}

void ObjectTable::Withdraw(TObject& object) {
  std::lock_guard<std::mutex> guard(lock_);
  live_.erase(object.handle_.load(std::memory_order_relaxed));
  object.handle_.store(0, std::memory_order_relaxed);
}

TObject* ObjectTable::Find(ObjectHandle handle) const {
  if (handle == 0) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  auto it = live_.find(handle);
  if (it == live_.end()) throw EAccessViolation(FormatMessage(objects::msg::kDeadHandle, {handle}));
  return it->second;
}

TObject* ObjectTable::Find(ObjectHandle handle, const ClassDesc& expected) const {
  TObject* object = Find(handle);
  // Nil passes without a class check, so callers must still test for null.
  if (object && !object->InheritsFrom(expected)) {
    throw EInvalidCast(FormatMessage(objects::msg::kWrongClass, {handle, object->ClassName(), expected.Name()}));
  }
  return object;
}

std::size_t ObjectTable::LiveCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return live_.size();
}

}  // namespace kx
