// ComPtr<T>: the one owning pointer for reference-counted interfaces.
// It holds one reference and releases it when it goes.
#pragma once

#include <utility>

#include "platform/com/unknown.h"

namespace kx {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference to `object`.
  explicit ComPtr(T* object) : p_(object) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(const ComPtr& other) {
    ComPtr(other).Swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).Swap(*this);
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }

  // Adopts a reference the caller already owns (no AddRef).
  static ComPtr Adopt(T* object) {
    ComPtr ptr;
    ptr.p_ = object;
    return ptr;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() { ComPtr().Swap(*this); }
  void Swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out-parameters that store one new reference: releases the current one.
  T** Out() {
    Reset();
    return &p_;
  }

  // QueryInterface for another interface; null when the object lacks it.
  template <class U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> other;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(other.Out()));
    return other;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace kx
