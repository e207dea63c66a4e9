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
#include <cstdint>
#include <type_traits>
#include <typeinfo>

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

// dynamic_cast<T*> for the paths that test many objects (the compiler tests
// every designator part and every operand): the answer is remembered per
// concrete class in a small table of the calling thread, so a repeated
// test costs a few loads and compares instead of a walk up the class
// hierarchy. T must derive from From without virtual inheritance.
template <class T, class From>
T* ObjectCast(From* object) {
  static_assert(std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<T>>);
  if (!object) return nullptr;
  struct Memo {
    const std::type_info* type;
    bool is;
  };
  thread_local Memo memo[8] = {};
  const std::type_info* type = &typeid(*object);
  Memo& m = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 7];
  if (m.type != type) {
    m.is = dynamic_cast<T*>(object) != nullptr;
    m.type = type;
  }
  return m.is ? static_cast<T*>(object) : nullptr;
}

}  // namespace kx
