// Reference counting of ComObject and ComPtr, watched through an object
// that records its own destruction.
#include "platform/com/com_ptr.h"

#include <gtest/gtest.h>

#include "platform/com/object_base.h"

namespace kx {
namespace {

// An extra interface, to exercise QueryInterface beyond IUnknown.
inline constexpr IID IID_IProbe{0x1A2B3C4D, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
class IProbe : public IUnknown {
 public:
  virtual int Value() = 0;

 protected:
  ~IProbe() = default;
};

class TProbe final : public ComObject<IProbe> {
 public:
  explicit TProbe(bool& destroyed) : destroyed_(destroyed) {}
  ~TProbe() override { destroyed_ = true; }
  int Value() override { return 7; }

 private:
  void* FindInterface(REFIID iid) override { return iid == IID_IProbe ? static_cast<IProbe*>(this) : nullptr; }
  bool& destroyed_;
};

// The count an object has now (AddRef and Release answer it).
ULONG Count(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(ComPtrTest, CopiesMovesAndResetsKeepTheCountRight) {
  bool destroyed = false;
  {
    ComPtr<IProbe> a(new TProbe(destroyed));
    EXPECT_EQ(Count(a.Get()), 1u);
    ComPtr<IProbe> b = a;
    EXPECT_EQ(Count(a.Get()), 2u);
    ComPtr<IProbe> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(Count(a.Get()), 2u);
    c = a;  // same object: no change
    EXPECT_EQ(Count(a.Get()), 2u);
    c = c;
    EXPECT_EQ(Count(a.Get()), 2u);
    c.Reset();
    EXPECT_EQ(Count(a.Get()), 1u);
    EXPECT_FALSE(destroyed);
  }
  EXPECT_TRUE(destroyed);
}

TEST(ComPtrTest, AdoptDetachAndOutTransferReferences) {
  bool destroyed = false;
  IProbe* raw = new TProbe(destroyed);
  raw->AddRef();  // the reference Adopt takes over
  ComPtr<IProbe> owner = ComPtr<IProbe>::Adopt(raw);
  EXPECT_EQ(Count(raw), 1u);
  IProbe* detached = owner.Detach();
  EXPECT_FALSE(owner);
  EXPECT_EQ(Count(detached), 1u);

  // Out() releases what the pointer held before the callee stores into it.
  ComPtr<IProbe> target = ComPtr<IProbe>::Adopt(detached);
  bool otherDestroyed = false;
  IProbe** slot = target.Out();
  EXPECT_TRUE(destroyed);
  *slot = new TProbe(otherDestroyed);
  (*slot)->AddRef();
  EXPECT_EQ(target->Value(), 7);
  target.Reset();
  EXPECT_TRUE(otherDestroyed);
}

TEST(ComPtrTest, QueryInterfaceAnswersKnownInterfacesOnly) {
  bool destroyed = false;
  ComPtr<IProbe> probe(new TProbe(destroyed));
  ComPtr<IUnknown> unknown = probe.As<IUnknown>(IID_IUnknown);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(Count(probe.Get()), 2u);
  ComPtr<IProbe> again = unknown.As<IProbe>(IID_IProbe);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Get(), probe.Get());
  EXPECT_EQ(Count(probe.Get()), 3u);
  EXPECT_FALSE(probe.As<IDispatch>(IID_IDispatch));
  EXPECT_EQ(Count(probe.Get()), 3u);

  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(probe->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(probe->QueryInterface(IID_IProbe, nullptr), E_POINTER);
}

}  // namespace
}  // namespace kx
