// The root of everything a scope can own: items, registration modules and
// event adapters all go into one item list (TfsScript::AddItem), so they
// share a virtual destructor and nothing else.
//
// Engine objects come from a pool of fixed-size blocks (fs_iitemlist_pool):
// a compiled program is hundreds of thousands of small objects that are
// made and freed together, and the general allocator spends more on each
// of them than the compiler spends building it. Ownership is unchanged:
// the pool only decides where the bytes of `new` come from.
#pragma once

#include <cstddef>

namespace kx {

class TfsObject {
 public:
  TfsObject() = default;
  TfsObject(const TfsObject&) = delete;
  TfsObject& operator=(const TfsObject&) = delete;
  virtual ~TfsObject() = default;

  static void* operator new(std::size_t size);
  // Sized: the virtual destructor passes the size of the object's class.
  static void operator delete(void* block, std::size_t size) noexcept;
};

}  // namespace kx
