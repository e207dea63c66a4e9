/*
 * Pins down the binary side of the plug-in contract: the vtable order of the two interfaces, the
 * text of their identifiers, and how RegisterPlugInWith treats the references it is given. Slot
 * reads a method's vtable index out of a member pointer, so a moved or inserted method fails a
 * test instead of making a caller jump to the wrong function. TProbePlugIn reports its own
 * destruction through a flag that the test owns. The registration tests put one such object in a
 * variable, register another or fail to, and read the flags to see which references were released.
 */
#include "contract/KXPluginIntf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"

namespace kx {
namespace {

// The vtable slot of a virtual member function. In the Itanium C++ ABI that
// Linux compilers follow, a pointer to a virtual member holds 1 + the byte
// offset of its slot.
template <class F>
std::ptrdiff_t Slot(F member) {
  // The pointer is two words, the slot word and an adjustment of this. With any other size the
  // copy below would read the wrong number of bytes, so the build stops here.
  static_assert(sizeof(F) == 2 * sizeof(std::intptr_t));
  std::intptr_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  // With 8-byte pointers, slot 3 lies at byte offset 24 and is held as 25: (25 - 1) / 8 = 3.
  return (raw[0] - 1) / static_cast<std::intptr_t>(sizeof(void*));
}

TEST(ContractTest, SlotsFollowTheContractsOrder) {
  EXPECT_EQ(Slot(&IKXPlugIn::QueryInterface), 0);
  EXPECT_EQ(Slot(&IKXPlugIn::AddRef), 1);
  EXPECT_EQ(Slot(&IKXPlugIn::Release), 2);
  const std::ptrdiff_t plugIn[] = {
      Slot(&IKXPlugIn::GetID),          Slot(&IKXPlugIn::GetName),           Slot(&IKXPlugIn::GetVersion),
      Slot(&IKXPlugIn::GetDescription), Slot(&IKXPlugIn::GetEmail),          Slot(&IKXPlugIn::GetHomepage),
      Slot(&IKXPlugIn::GetLegalNotice), Slot(&IKXPlugIn::GetMinHostVersion), Slot(&IKXPlugIn::PluginInit),
      Slot(&IKXPlugIn::PluginConfigure), Slot(&IKXPlugIn::BeforeUnload),    Slot(&IKXPlugIn::EventRaised),
  };
  // Slots 0 to 2 belong to the three methods checked above, so GetID must be at 3 and EventRaised,
  // at index 11, at 14.
  for (std::ptrdiff_t i = 0; i < 12; ++i) EXPECT_EQ(plugIn[i], 3 + i) << "method " << i + 1;
  EXPECT_EQ(Slot(&IKXInterface::DoAction), 3);
}

TEST(ContractTest, InterfaceIdentifiers) {
  EXPECT_EQ(GuidToString(IID_IKXPlugIn), "{959CD0D3-83FD-40F7-A75A-E5C6500B58DF}");
  EXPECT_EQ(GuidToString(IID_IKXInterface), "{B412B405-0578-4B99-BB06-368CDA0B2F8C}");
}

// A minimal plug-in object that records its destruction.
class TProbePlugIn final : public ComObject<IKXPlugIn> {
 public:
  explicit TProbePlugIn(bool& destroyed) : destroyed_(destroyed) {}
  // Writes through a reference, so the flag must outlive the last reference to the object.
  ~TProbePlugIn() override { destroyed_ = true; }
  void GetID(BSTR* r) override { StoreBstr(r, u"{}"); }
  void GetName(BSTR*) override {}
  void GetVersion(BSTR*) override {}
  void GetDescription(BSTR, BSTR*) override {}
  void GetEmail(BSTR*) override {}
  void GetHomepage(BSTR*) override {}
  void GetLegalNotice(BSTR*) override {}
  void GetMinHostVersion(BSTR*) override {}
  void PluginInit(IKXInterface*) override {}
  void PluginConfigure(BSTR) override {}
  void BeforeUnload() override {}
  void EventRaised(BSTR, BSTR, BSTR*) override {}

 private:
  void* FindInterface(REFIID iid) override { return iid == IID_IKXPlugIn ? static_cast<IKXPlugIn*>(this) : nullptr; }
  bool& destroyed_;
};

TEST(ContractTest, RegisterReleasesTheOldReferenceAndStoresOneNew) {
  bool oldDestroyed = false, newDestroyed = false;
  // Detach gives the pointer away without releasing it, so the variable owns the one reference
  // that registration has to drop.
  IKXPlugIn* variable = ComPtr<IKXPlugIn>(new TProbePlugIn(oldDestroyed)).Detach();
  RegisterPlugInWith(&variable, [&] { return ComPtr<IKXPlugIn>(new TProbePlugIn(newDestroyed)); });
  EXPECT_TRUE(oldDestroyed);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->Release(), 0u);  // exactly one reference was stored
  EXPECT_TRUE(newDestroyed);
}

TEST(ContractTest, RegisterStoresNullWhenCreationFails) {
  struct Case {
    const char* name;
    std::function<ComPtr<IKXPlugIn>()> create;
  };
  const Case cases[] = {
      {"throws", []() -> ComPtr<IKXPlugIn> { throw std::runtime_error("no"); }},
      {"throws a non-exception", []() -> ComPtr<IKXPlugIn> { throw 1; }},
      {"answers null", [] { return ComPtr<IKXPlugIn>(); }},
  };
  for (const auto& c : cases) {
    bool oldDestroyed = false;
    IKXPlugIn* variable = ComPtr<IKXPlugIn>(new TProbePlugIn(oldDestroyed)).Detach();
    // No exception may leave this call, whatever its type, and the old reference goes even when
    // nothing replaces it.
    RegisterPlugInWith(&variable, c.create);
    EXPECT_EQ(variable, nullptr) << c.name;
    EXPECT_TRUE(oldDestroyed) << c.name;
  }
  bool destroyed = false;
  RegisterPlugInWith(nullptr, [&] { return ComPtr<IKXPlugIn>(new TProbePlugIn(destroyed)); });
  EXPECT_FALSE(destroyed);  // nowhere to store it: nothing was created
}

}  // namespace
}  // namespace kx
