// The root of everything a scope can own: items, registration modules and
// event adapters all go into one item list (TfsScript::AddItem), so they
// share a virtual destructor and nothing else.
#pragma once

namespace kx {

class TfsObject {
 public:
  TfsObject() = default;
  TfsObject(const TfsObject&) = delete;
  TfsObject& operator=(const TfsObject&) = delete;
  virtual ~TfsObject() = default;
};

}  // namespace kx
