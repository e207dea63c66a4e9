// ComObject<Primary>: implements IUnknown for a class whose main interface
// is Primary, with an atomic reference count. The class answers its further
// interfaces in FindInterface:
//
//   class TKX final : public ComObject<IDispatch> {
//     void* FindInterface(REFIID iid) override {
//       return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
//     }
//   };
//
// The object starts with no references: wrap it in ComPtr at once.
#pragma once

#include <atomic>

#include "platform/com/unknown.h"

namespace kx {

template <class Primary>
class ComObject : public Primary {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
    } else if (void* found = FindInterface(iid)) {
      *object = found;
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // Answers the interfaces beyond IUnknown: return the matching base pointer
  // (static_cast<IWhatever*>(this)) or null.
  virtual void* FindInterface(REFIID iid) = 0;

 private:
  std::atomic<ULONG> refs_{0};
};

}  // namespace kx
